// A browser has no EGL: the page's canvas is the only GL surface, opened through the window.
#include "engine/render/EglContextBackend.h"

namespace engine {

Result<std::unique_ptr<ContextBackend>> EglContextBackend::Create(int, int) {
    return Error{
        "offscreen rendering: a browser draws only into its page's canvas (run with a "
        "window)"};
}

Result<std::string> EglContextBackend::InitializeDisplay() {
    return Error{"a browser has no EGL"};
}

EglContextBackend::~EglContextBackend() = default;
Result<void> EglContextBackend::CreateFramebuffer() {
    return Error{"offscreen rendering is not available in a browser"};
}
void EglContextBackend::MakeCurrent() {}
bool EglContextBackend::IsCurrent() const {
    return false;
}
void EglContextBackend::Swap() {}
Result<void> EglContextBackend::SetFullscreen(bool) {
    return {};
}
Result<void> EglContextBackend::SetVsync(bool) {
    return {};
}

}  // namespace engine
