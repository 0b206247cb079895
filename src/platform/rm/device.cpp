/*
 * Ties one Renderer to one of two ways of being shown. A windowed device owns a Display made on
 * its host widget and presents itself with Update. A device made on a back buffer holds that
 * buffer only weakly and is shown through the buffer's primary surface, which Shown reaches at
 * each call. Quality and texture quality are copied into the renderer as soon as they change. Text
 * calls go to whichever Display Shown finds.
 */
#include "platform/rm/device.h"

#include "platform/failure.h"
#include "platform/rm/directdraw.h"
#include "platform/rm/display.h"
#include "platform/rm/text_font.h"

namespace rm {

Device::Device(QWidget* host, int32_t width, int32_t height) : renderer_(width, height) {
    // A null host throws before any Display exists, so every windowed device has a display_ for as
    // long as it lives.
    if (!host) throw Failure(failure_number::ObjectNotSet, "The clipper is bound to no window");
    display_ = new Display(host, width, height);
    // Each constructor pushes the default settings so the renderer agrees with GetQuality and
    // GetTextureQuality from the start.
    renderer_.SetSettings(settings_);
}

Device::Device(const std::shared_ptr<Surface>& backBuffer)
    : renderer_(backBuffer->GetWidth(), backBuffer->GetHeight()), backBuffer_(backBuffer) {
    renderer_.SetSettings(settings_);
}

Device::~Device() {
    if (display_) {
        delete display_.data();
    } else if (const std::shared_ptr<Surface> back = backBuffer_.lock()) {
        // A back-buffer device tells the primary's display to stop drawing from this renderer
        // before it is destroyed, so that display shows black afterwards.
        const std::shared_ptr<Surface> primary = back->GetPrimary();
        if (primary && primary->GetDisplay()) primary->GetDisplay()->Forget(renderer_);
    }
}

void Device::SetQuality(int32_t quality) {
    settings_.quality = quality;
    renderer_.SetSettings(settings_);
}

void Device::SetTextureQuality(int32_t quality) {
    settings_.textureQuality = quality;
    renderer_.SetSettings(settings_);
}

void Device::Update() {
    if (!display_) return;
    // Show copies the whole rendered picture onto the shown one unscaled. Present then drops the
    // text of the last frame and asks for one drawing.
    const QRect whole(0, 0, GetWidth(), GetHeight());
    renderer_.Show(whole, whole);
    display_->Present(renderer_);
}

Display* Device::Shown() const {
    if (display_) return display_;
    const std::shared_ptr<Surface> back = backBuffer_.lock();
    const std::shared_ptr<Surface> primary = back ? back->GetPrimary() : nullptr;
    // Throws when the back buffer has expired, it has no primary, or the primary has no display,
    // so text calls on such a device fail.
    if (!primary || !primary->GetDisplay()) throw Failure(failure_number::ObjectNotSet, "The device shows nothing");
    return primary->GetDisplay();
}

void Device::SetTextColor(uint32_t color) { Shown()->SetTextColor(color); }

void Device::SetTextFont(const std::string& family, int32_t points) { Shown()->SetTextFont(TextFont(family, points)); }

void Device::TextOut(int32_t x, int32_t y, const std::string& text) { Shown()->TextOut(x, y, text); }

QImage Device::Picture() {
    QImage picture(GetWidth(), GetHeight(), QImage::Format_RGBA8888);
    // Reads the rendered picture, not the shown one, straight into the image's rows, using the
    // image's own row stride.
    renderer_.ReadPixels(QRect(0, 0, GetWidth(), GetHeight()), picture.bits(), int(picture.bytesPerLine()));
    return picture;
}

}  // namespace rm
