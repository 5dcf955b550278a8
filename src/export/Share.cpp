#include "export/Share.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "framework/I18n.h"
#include "framework/Toast.h"

namespace picture_export {
namespace {
constexpr float kToastSeconds = 4.5f;
}

Shared ShareTo(const Picture& picture, const std::string& folder) {
    Shared out;
    out.saved = Export(Kind::Png, picture, folder);
    if (!out.saved.ok) return out;
#ifdef __EMSCRIPTEN__
    // A page has no file manager nor a folder to name: the picture came as a download, as Keep's do.
    return out;
#endif
    const std::string& path = out.saved.path;
    out.copied = engine::Platform::SetClipboardText(path);
    out.shown = engine::Platform::ShowInFileManager(path);
    const std::string name = path.substr(path.find_last_of('/') + 1);
    // TRANSLATORS: the file's name, then its folder.
    out.saved.message = i18n::Format(_("Ready to share: %s\nin %s"), export_files::ShortPath(name, 28).c_str(),
                                     export_files::ShortPath(folder).c_str());
    if (out.copied) out.saved.message += std::string("\n") + _("Its file path is copied");
    engine::Log::Info("Shared " + path + (out.copied ? " (path on the clipboard)" : ""));
    return out;
}

Shared ShareAndTell(const Picture& picture) {
    Shared out = ShareTo(picture, export_files::ExportFolder());
    Toast::ShowMessage(out.saved.message, kToastSeconds);
    return out;
}

}  // namespace picture_export
