/*
 * Emulates DirectDraw surfaces and enumerations on top of rm Display and Renderer.
 * DirectDraw7::CreateSurface makes a primary surface that owns a Display and, when asked, a back
 * buffer that points back to it. A Device made on the back buffer is attached to it. Blt and
 * BltColorFill on the primary then reach that device's renderer through the back buffer's weak
 * device_ link, and do nothing or throw while no device is attached. Every enumeration counts from
 * 1 and throws SubscriptOutOfRange outside its range.
 */
#include "platform/rm/directdraw.h"

#include "platform/failure.h"
#include "platform/rm/device.h"
#include "platform/rm/display.h"

#include <QGuiApplication>
#include <QScreen>

namespace rm {
namespace {

Failure OutOfRange() { return Failure(failure_number::SubscriptOutOfRange, "Enumeration index out of range"); }

// Rect keeps right and bottom outside the rectangle, so {10, 20, 110, 70} becomes QRect(10, 20,
// 100, 50).
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

DisplayMode Desktop() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {640, 480, 32};
    // Any depth above 16 bits is reported as 32. Otherwise the depth is reported as 16.
    return {screen->geometry().width(), screen->geometry().height(), screen->depth() > 16 ? 32 : 16};
}

}  // namespace

Surface::Surface(bool primary, int32_t width, int32_t height) : primary_(primary), width_(width), height_(height) {}

Surface::~Surface() { delete display_.data(); }

std::shared_ptr<Surface> Surface::GetAttachedSurface(int32_t) {
    if (!back_) throw Failure(failure_number::InvalidArgument, "The surface has no back buffer");
    return back_;
}

const QImage& Surface::Picture() const {
    if (!display_) throw Failure(failure_number::ObjectNotSet, "The surface shows nothing");
    return display_->Picture();
}

void Surface::Blt(const Rect& destination, const std::shared_ptr<Surface>& source, const Rect& sourceRect, int32_t) {
    // Only one blit is accepted: onto a primary surface with a display, from that surface's own
    // back buffer.
    if (!primary_ || !display_ || !source || source != back_)
        throw Failure(failure_number::InvalidArgument, "Blits go from the back buffer to its primary surface");
    const std::shared_ptr<Device> device = source->device_.lock();
    if (!device) throw Failure(failure_number::ObjectNotSet, "No device draws into the back buffer");
    // Both rectangles are clipped to their surfaces. When their sizes then differ, Show scales the
    // copy by nearest pixel.
    const QRect from = ToQRect(sourceRect).intersected(QRect(0, 0, device->GetWidth(), device->GetHeight()));
    const QRect to = ToQRect(destination).intersected(QRect(0, 0, width_, height_));
    if (from.isEmpty() || to.isEmpty()) return;
    device->GetRenderer().Show(from, to);
    display_->Present(device->GetRenderer());
}

void Surface::BltColorFill(const Rect& area, uint32_t color) {
    const QRect inside = ToQRect(area).intersected(QRect(0, 0, width_, height_));
    if (inside.isEmpty()) return;
    // On a primary surface the fill goes to the back buffer's device, into its shown picture, and
    // Refresh keeps the text already written. On a back buffer it fills the rendered picture.
    // Either way, without a device it does nothing.
    const Surface* drawn = display_ ? back_.get() : this;
    const std::shared_ptr<Device> device = drawn ? drawn->device_.lock() : nullptr;
    if (!device) return;
    if (display_) {
        device->GetRenderer().FillShown(inside, color);
        display_->Refresh(device->GetRenderer());
    } else {
        device->GetRenderer().Fill(inside, color);
    }
}

void DirectDraw7::SetCooperativeLevel(WindowHandle window, int32_t) { window_ = window; }

void DirectDraw7::SetDisplayMode(int32_t width, int32_t height, int32_t bits, int32_t, int32_t) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw Failure(failure_number::InvalidArgument, "Unsupported display mode");
    mode_ = {width, height, bits};
}

std::shared_ptr<Surface> DirectDraw7::CreateSurface(int32_t, int32_t, int32_t backBufferCount) {
    // mode_ has width 0 until SetDisplayMode succeeds, so the desktop's size is used until then.
    const DisplayMode mode = mode_.width > 0 ? mode_ : Desktop();
    std::shared_ptr<Surface> primary(new Surface(true, mode.width, mode.height));
    if (window_) window_->showFullScreen();
    // With no cooperative-level window this Display is a frameless full-screen window of its own.
    primary->display_ = new Display(window_, mode.width, mode.height);
    if (backBufferCount > 0) {
        primary->back_.reset(new Surface(false, mode.width, mode.height));
        primary->back_->front_ = primary;
    }
    return primary;
}

std::shared_ptr<Clipper> DirectDraw7::CreateClipper(int32_t) { return std::make_shared<Clipper>(); }

DisplayMode DisplayModesEnum::GetModeDesc(int32_t index) const {
    // Index 1 is modes_[0] and GetCount is the last valid index.
    if (index < 1 || index > GetCount()) throw OutOfRange();
    return modes_[size_t(index - 1)];
}

std::string Direct3DEnumDevices::GetName(int32_t index) const {
    if (index != 1) throw OutOfRange();
    return "Direct3D HAL";
}

std::string Direct3DEnumDevices::GetGuid(int32_t index) const {
    if (index != 1) throw OutOfRange();
    return "IID_IDirect3DHALDevice";
}

DisplayMode DirectDraw4::GetDisplayMode() const { return Desktop(); }

void DirectDraw4::SetDisplayMode(int32_t, int32_t, int32_t, int32_t, int32_t) {}

std::shared_ptr<Clipper> DirectDraw4::CreateClipper(int32_t) { return std::make_shared<Clipper>(); }

DisplayModesEnum DirectDraw4::GetDisplayModesEnum(int32_t) const {
    static constexpr DisplayMode kCommon[] = {{640, 480, 0},   {800, 600, 0},  {1024, 768, 0},  {1280, 720, 0},
                                              {1280, 1024, 0}, {1600, 900, 0}, {1920, 1080, 0}, {2560, 1440, 0}};
    const DisplayMode desktop = Desktop();
    std::vector<DisplayMode> sizes;
    // For a 1366x768 desktop this keeps 640x480 through 1280x720, then appends 1366x768 because
    // the last kept size differs from it. Five sizes at 16 and 32 bits give ten modes.
    for (const DisplayMode& mode : kCommon)
        if (mode.width <= desktop.width && mode.height <= desktop.height) sizes.push_back(mode);
    if (sizes.empty() || sizes.back().width != desktop.width || sizes.back().height != desktop.height)
        sizes.push_back(desktop);
    std::vector<DisplayMode> modes;
    for (const DisplayMode& size : sizes)
        for (int32_t bits : {16, 32}) modes.push_back({size.width, size.height, bits});
    return DisplayModesEnum(std::move(modes));
}

std::string DirectDrawEnum::GetDescription(int32_t index) const {
    if (index != 1) throw OutOfRange();
    return "Primary Display Driver";
}

std::string DirectDrawEnum::GetGuid(int32_t index) const {
    if (index != 1) throw OutOfRange();
    return "";
}

}  // namespace rm
