#include "platform/ui/label.h"

#include "platform/ui/colour.h"
#include "platform/ui/control_surface.h"

#include <QEvent>
#include <QLabel>

namespace ui {
namespace {
constexpr char CaptionProperty[] = "quellmarCaption";

QString ShownCaption(const std::string& caption) {
    std::string shown;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        shown += caption[i];
    }
    return QString::fromStdString(shown);
}

QLabel* LabelOf(QWidget* widget) { return static_cast<QLabel*>(widget); }

// The toolkit's colour of disabled text.
constexpr int32_t kGreyText = 0x808080;

// A label disabled by its own Enabled shows its caption in the grey of
// disabled text whatever its fore colour, so a label-button that would
// ignore a click says so; one that is only inside a disabled frame keeps its
// colour, as on the toolkit.
class LabelWidget : public SurfaceWidget<QLabel> {
protected:
    void changeEvent(QEvent* event) override {
        SurfaceWidget<QLabel>::changeEvent(event);
        if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) KeepDisabledLook();
    }

private:
    // The disabled colours follow the fore colour (kept in the active ones)
    // unless the label itself is disabled.
    void KeepDisabledLook() {
        QPalette look = palette();
        const QColor wanted = testAttribute(Qt::WA_ForceDisabled) ? ColourOf(kGreyText)
                                                                  : look.color(QPalette::Active, QPalette::WindowText);
        if (look.color(QPalette::Disabled, QPalette::WindowText) == wanted) return;
        look.setColor(QPalette::Disabled, QPalette::WindowText, wanted);
        setPalette(look);
    }
};
}  // namespace

QWidget* Label::CreateWidget() {
    auto* label = new LabelWidget;
    label->clicksOnRelease = true;
    label->setWordWrap(true);
    // Captions may hold names from other machines; the toolkit showed them
    // as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

std::string Label::Caption() { return Widget()->property(CaptionProperty).toString().toStdString(); }

void Label::SetCaption(const std::string& caption) {
    QLabel* label = LabelOf(Widget());
    label->setProperty(CaptionProperty, QString::fromStdString(caption));
    label->setText(ShownCaption(caption));
}

int Label::Alignment() {
    const Qt::Alignment alignment = LabelOf(Widget())->alignment();
    if (alignment & Qt::AlignRight) return vbRightJustify;
    if (alignment & Qt::AlignHCenter) return vbCenter;
    return vbLeftJustify;
}

void Label::SetAlignment(int alignment) {
    const Qt::Alignment horizontal = alignment == vbRightJustify ? Qt::AlignRight
                                     : alignment == vbCenter     ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft;
    LabelOf(Widget())->setAlignment(horizontal | Qt::AlignTop);
}

void Label::CopyLook(Control& from) {
    Control::CopyLook(from);
    if (auto* label = dynamic_cast<Label*>(&from)) {
        SetCaption(label->Caption());
        SetAlignment(label->Alignment());
    }
}

}  // namespace ui
