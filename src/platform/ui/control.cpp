/*
 * Control wraps one toolkit widget that belongs to a form and serves its geometry, visibility,
 * fonts, colours and tag through properties that all go through Widget(), which loads the form on
 * first use. The form registers each control when it is built, creates the widget in CreateWindow
 * while loading and drops it with ForgetWindow while unloading; the widget's surface points back
 * at the control only between those two calls. Positions are converted between pixels and the
 * current container's scale mode. The User methods turn widget events into calls of the user's
 * handlers, each run through a copy inside Guarded.
 */
#include "platform/ui/control.h"

#include "platform/failure.h"
#include "platform/ui/colour.h"
#include "platform/ui/control_surface.h"
#include "platform/ui/form.h"
#include "platform/ui/guard.h"
#include "platform/ui/mouse_event.h"

#include <QCoreApplication>
#include <QWidget>

namespace ui {
namespace {
// The tag is a dynamic property of the widget, so it lives and goes with the widget and CopyLook
// can copy it with the rest of the look.
constexpr char TagProperty[] = "quellmarTag";

// A QFont is a value: it is copied out, changed by `change` and set back, since changing the copy
// alone would leave the widget as it was.
void SetFont(QWidget* widget, auto&& change) {
    QFont font = widget->font();
    change(font);
    widget->setFont(font);
}
}  // namespace

// designContainer_ keeps the container the control was declared in, so each load puts the widget
// back there even after SetContainer moved it; registering lets the form create and drop the
// widget on load and unload.
Control::Control(Container& container, std::string name, int index)
    : form_(container.OwnerForm()),
      designContainer_(&container),
      container_(&container),
      name_(std::move(name)),
      index_(index) {
    form_.Register(*this);
}

// The form forgets the control first so no later load or unload reaches it; the surface's back
// pointer is cleared so late events find no owner, and deletion is deferred because the widget may
// still be dispatching an event.
Control::~Control() {
    form_.Forget(*this);
    if (widget_) {
        if (ControlSurface* surface = SurfaceOf(widget_)) surface->owner = nullptr;
        // Not hidden here: hiding moves the focus and would run the handlers
        // of controls whose form is half destroyed.
        widget_->disconnect();
        if (QCoreApplication::instance()) widget_->deleteLater();
    }
}

// Called by Form::Load for each registered control; the container is reset to the design one
// because an earlier run may have moved the control.
void Control::CreateWindow() {
    container_ = designContainer_;
    QWidget* parent = container_->ClientArea();
    widget_ = CreateWidget();
    widget_->setParent(parent);
    widget_->setMouseTracking(true);
    if (ControlSurface* surface = SurfaceOf(widget_)) surface->owner = this;
    widget_->show();
}

// Called while the form unloads; the widget itself is left to its parent, so only the links to
// this control are cut.
void Control::ForgetWindow() {
    if (widget_) {
        if (ControlSurface* surface = SurfaceOf(widget_)) surface->owner = nullptr;
        widget_->disconnect();
    }
    widget_ = nullptr;
}

// The first access on an unloaded form loads it, which creates every control's widget; while the
// form is still loading, Load returns at once and the widget may still be missing, which throws.
QWidget* Control::Widget() {
    if (!widget_) form_.Load();
    if (!widget_) throw Failure(failure_number::ObjectNotSet, "Control " + name_ + " has no window");
    return widget_;
}

// Moving is allowed only within the same form; the hidden state is read before setParent, which
// hides the widget, and restored after it.
void Control::SetContainer(Container& container) {
    if (&container.OwnerForm() != &form_)
        throw Failure(failure_number::InvalidArgument, "A control cannot move to another form");
    QWidget* widget = Widget();
    const bool visible = !widget->isHidden();
    widget->setParent(container.ClientArea());
    widget->setVisible(visible);
    container_ = &container;
}

// Each getter reads the widget's pixels and converts them to the current container's scale mode.
float Control::Left() { return FromPixels(Widget()->x(), container_->ChildScale()); }
float Control::Top() { return FromPixels(Widget()->y(), container_->ChildScale()); }
float Control::Width() { return FromPixels(Widget()->width(), container_->ChildScale()); }
float Control::Height() { return FromPixels(Widget()->height(), container_->ChildScale()); }
// Each setter reads the other coordinates back and passes -1 for a size it keeps, so that size is
// left in pixels instead of being converted twice.
void Control::SetLeft(float left) { Move(left, Top()); }
void Control::SetTop(float top) { Move(Left(), top); }
void Control::SetWidth(float width) { Move(Left(), Top(), width); }
void Control::SetHeight(float height) { Move(Left(), Top(), -1, height); }

// A negative width or height keeps the current pixel size; converted sizes below zero are clamped
// to 0.
void Control::Move(float left, float top, float width, float height) {
    QWidget* widget = Widget();
    const ScaleMode scale = container_->ChildScale();
    const int w = width < 0 ? widget->width() : ToPixels(width, scale);
    const int h = height < 0 ? widget->height() : ToPixels(height, scale);
    widget->setGeometry(ToPixels(left, scale), ToPixels(top, scale), std::max(0, w), std::max(0, h));
}

// A child widget that was never hidden counts as visible even while its
// container is not shown yet.
bool Control::Visible() { return !Widget()->isHidden(); }
void Control::SetVisible(bool visible) { Widget()->setVisible(visible); }
// WA_ForceDisabled is set only by the widget's own setEnabled(false), so a control inside a
// disabled container still reports true here.
bool Control::Enabled() { return !Widget()->testAttribute(Qt::WA_ForceDisabled); }
void Control::SetEnabled(bool enabled) { Widget()->setEnabled(enabled); }

std::string Control::Tag() { return Widget()->property(TagProperty).toString().toStdString(); }
void Control::SetTag(const std::string& tag) { Widget()->setProperty(TagProperty, QString::fromStdString(tag)); }

std::string Control::FontName() { return Widget()->font().family().toStdString(); }
float Control::FontSize() { return static_cast<float>(Widget()->font().pointSizeF()); }
bool Control::FontBold() { return Widget()->font().bold(); }
bool Control::FontItalic() { return Widget()->font().italic(); }
void Control::SetFontName(const std::string& name) {
    SetFont(Widget(), [&](QFont& font) { font.setFamily(QString::fromStdString(name)); });
}
void Control::SetFontSize(float points) {
    SetFont(Widget(), [&](QFont& font) { font.setPointSizeF(points); });
}
void Control::SetFontBold(bool bold) {
    SetFont(Widget(), [&](QFont& font) { font.setBold(bold); });
}
void Control::SetFontItalic(bool italic) {
    SetFont(Widget(), [&](QFont& font) { font.setItalic(italic); });
}

// The fore colour is the text colour of every kind of control; the back
// colour fills the control's background, and for kinds with a field of
// their own (ColoursItsField) the field too.
// Read from the active colours: a disabled control may draw its text in
// another colour while it keeps its fore colour.
int32_t Control::ForeColor() { return ColourNumber(Widget()->palette().color(QPalette::Active, QPalette::WindowText)); }

// setColor without a group sets every group, so the disabled text takes the fore colour too; kinds
// with a field of their own also colour its text and button text.
void Control::SetForeColor(int32_t colour) {
    QWidget* widget = Widget();
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, ColourOf(colour));
    if (ColoursItsField())
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, ColourOf(colour));
    widget->setPalette(palette);
}

int32_t Control::BackColor() { return ColourNumber(Widget()->palette().color(QPalette::Window)); }

// autoFillBackground is switched on so the window colour is painted; without it the widget would
// not fill its own background.
void Control::SetBackColor(int32_t colour) {
    QWidget* widget = Widget();
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ColourOf(colour));
    if (ColoursItsField())
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button}) palette.setColor(role, ColourOf(colour));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Focus is refused as an invalid call when the widget is hidden, disabled, or in a disabled window
// such as one blocked by a modal form.
void Control::SetFocus() {
    QWidget* widget = Widget();
    if (!widget->isVisible() || !widget->isEnabled() || !widget->window()->isEnabled())
        throw Failure(failure_number::InvalidArgument, "Invalid procedure call or argument");
    widget->setFocus(Qt::OtherFocusReason);
}

// Position 0 raises the widget above its siblings; any other value sends it below them.
void Control::ZOrder(int position) { position == 0 ? Widget()->raise() : Widget()->lower(); }

// repaint draws at once rather than queueing an update; hidden widgets are skipped.
void Control::Refresh() {
    QWidget* widget = Widget();
    if (widget->isVisible()) widget->repaint();
}

WindowHandle Control::hWnd() { return Widget(); }

// Geometry is copied in pixels, so a source in another container keeps its pixel place; Enabled is
// copied from the source's own attribute, not from its container.
void Control::CopyLook(Control& from) {
    QWidget* source = from.Widget();
    QWidget* widget = Widget();
    widget->setGeometry(source->geometry());
    widget->setFont(source->font());
    widget->setPalette(source->palette());
    widget->setAutoFillBackground(source->autoFillBackground());
    widget->setEnabled(!source->testAttribute(Qt::WA_ForceDisabled));
    widget->setProperty(TagProperty, source->property(TagProperty));
}

// The mouse position is converted to the container's scale before the handler is called.
void Control::Fire(const MouseHandler& handler, QMouseEvent& event) {
    if (!handler) return;
    const MouseArguments mouse = MouseArgumentsOf(event, container_->ChildScale());
    // A copy: the handler may unload the form and with it this control.
    const MouseHandler run = handler;
    Guarded([&] { run(mouse.button, mouse.shift, mouse.x, mouse.y); });
}

void Control::UserMouseMove(QMouseEvent& event) { Fire(MouseMove, event); }
void Control::UserMouseButton(QMouseEvent& event, bool down) { Fire(down ? MouseDown : MouseUp, event); }

// Handlers raised by code are skipped while the form runs Design, so setting properties there
// raises no events; unlike user events they run unguarded, so their failures reach the caller.
void Control::CodeEvent(const std::function<void()>& handler) {
    if (!handler || form_.Designing()) return;
    const std::function<void()> run = handler;
    run();
}

// Copied as in Fire, since the click handler may also unload the form.
void Control::UserClick() {
    if (!Click) return;
    const std::function<void()> run = Click;
    Guarded([&] { run(); });
}

}  // namespace ui
