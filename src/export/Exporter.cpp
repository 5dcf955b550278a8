/*
 * Turns a painted picture into a PNG, a printable sheet or a time-lapse and saves it, with a
 * message for the player about how it went. PictureOf gathers the pixels and the painting order,
 * Export checks that the kind can be made, encodes it and hands the bytes to WriteNewFile, and
 * ExportAndTell adds the folder and the toast. A failure ends in an Outcome whose ok stays false,
 * with the technical reason going to the log only.
 */
#include "export/Exporter.h"

#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/Web.h"
#include "export/PaintOrder.h"
#include "framework/CUtils.h"
#include "framework/I18n.h"
#include "framework/Toast.h"

namespace picture_export {
namespace {

constexpr float kToastSeconds = 3.5f;

// Translated for messages, unlike WordOf and ExtensionOf, whose results go into file names and
// stay the same in every language.
const char* WhatOf(Kind kind) {
    switch (kind) {
        case Kind::Png: return _("Picture");
        case Kind::Sheet: return _("Printable sheet");
        case Kind::TimeLapse: return _("Time-lapse");
    }
    return _("File");
}

// The word after the picture's name, and the extension.
const char* WordOf(Kind kind) {
    switch (kind) {
        case Kind::Png: return "";
        case Kind::Sheet: return " sheet";
        case Kind::TimeLapse: return " time-lapse";
    }
    return "";
}

const char* ExtensionOf(Kind kind) {
    switch (kind) {
        case Kind::Png: return ".png";
        case Kind::Sheet: return ".pdf";
        case Kind::TimeLapse: return ".gif";
    }
    return "";
}

}  // namespace

// Makes a single plain file name from a key: "a/b c" becomes "a_b_c", so a slash cannot lead into
// another folder. The key is cut to 80 bytes first, and a letter of several bytes gives one
// underscore per byte.
std::string FileBase(const std::string& key) {
    std::string out;
    for (char c : key.substr(0, 80)) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                          c == '-' || c == '.';
        out.push_back(keep ? c : '_');
    }
    while (!out.empty() && out.front() == '.') out.front() = '_';
    return out.empty() ? "picture" : out;
}

Picture PictureOf(const std::string& key, const engine::Sprite* color, const engine::Sprite* gray) {
    Picture p;
    p.key = key;
    // A missing sprite or texture leaves the image empty, and Export refuses a picture without
    // colour pixels.
    if (color && color->texture) p.color = color->texture->Pixels();
    if (gray && gray->texture) p.gray = gray->texture->Pixels();
    if (!p.color.Empty()) {
        // The tile count comes from the colour image, so without one the order stays empty too.
        const size_t tiles = ScanTiles(p.color).cells.size();
        p.order = paint_order::Parse(CUtils::Prefs().GetString(paint_order::Key(key)), tiles);
    }
    return p;
}

Outcome Export(Kind kind, const Picture& picture, const std::string& folder) {
    Outcome out;
    if (picture.color.Empty()) {
        out.message = _("This picture cannot be saved");
        engine::Log::Error("Export of " + picture.key + ": no picture");
        return out;
    }
    // Only the time-lapse needs the order, so the other kinds can still be exported without it.
    if (kind == Kind::TimeLapse && picture.order.empty()) {
        out.message = _("No time-lapse: the painting order\nof this picture was not kept");
        engine::Log::Info("Export of " + picture.key + ": no painting order");
        return out;
    }
#ifdef __EMSCRIPTEN__
    if (kind == Kind::Sheet) {
        out.message = _("The printable sheet is not\navailable in the browser");
        engine::Log::Info("Export of " + picture.key + ": no printable sheet in the browser");
        return out;
    }
#endif
    Encoded encoded;
    switch (kind) {
        case Kind::Png:
            encoded = EncodePng(picture.color,
                                engine::Settings::GetInt("export_tile_pixels", kDefaultTilePixels));
            break;
        case Kind::Sheet: encoded = EncodeSheet(picture, PaperFromEnvironment()); break;
        case Kind::TimeLapse: encoded = EncodeTimeLapse(picture); break;
    }
    if (!encoded.ok()) {
        // TRANSLATORS: %s is "Picture", "Printable sheet" or "Time-lapse".
        out.message = i18n::Format(_("%s could not be made"), WhatOf(kind));
        engine::Log::Error("Export of " + picture.key + ": " + encoded.error);
        return out;
    }

    // For key "cat" the names are "cat.png", "cat sheet.pdf" and "cat time-lapse.gif". A number
    // for a taken name goes before the extension, as in "cat sheet (2).pdf".
    const export_files::Written w = export_files::WriteNewFile(folder, FileBase(picture.key) + WordOf(kind), ExtensionOf(kind),
                                                               encoded.bytes);
    // Shortened for the message only; out.path and the log keep the full path. The success message
    // gets the file name by dropping the folder and one slash from w.path: "/p/cat.png" in "/p"
    // loses 3 characters.
    const std::string where = export_files::ShortPath(folder);
    // Success returns from inside the switch; the failures only set their message and share the
    // log line below it.
    switch (w.failure) {
        case export_files::Failure::None:
            out.ok = true;
            out.path = w.path;
            // TRANSLATORS: what was saved, the folder and the file name.
            out.message = i18n::Format(_("%s saved\nin %s\nas %s"), WhatOf(kind), where.c_str(),
                                       export_files::ShortPath(w.path.substr(folder.size() + 1)).c_str());
            engine::Log::Info("Exported " + w.path);
#ifdef __EMSCRIPTEN__
            // The page's files are gone with the tab: the browser downloads it.
            if (pr_web_offer_download(w.path.c_str()))
                // TRANSLATORS: what was downloaded, then the file name.
                out.message = i18n::Format(_("%s downloaded\nas %s"), WhatOf(kind), w.path.substr(w.path.rfind('/') + 1).c_str());
            else
                out.message = i18n::Format(_("%s could not be\noffered as a download"), WhatOf(kind));
#endif
            return out;
        case export_files::Failure::NotWritable: out.message = i18n::Format(_("Cannot save: this folder is not writable\n%s"), where.c_str()); break;
        case export_files::Failure::DiskFull: out.message = i18n::Format(_("Cannot save: the disk is full\n%s"), where.c_str()); break;
        case export_files::Failure::Link: out.message = i18n::Format(_("Cannot save: this folder is a link\n%s"), where.c_str()); break;
        case export_files::Failure::Other: out.message = i18n::Format(_("Cannot save the file in\n%s"), where.c_str()); break;
    }
    engine::Log::Error("Export of " + picture.key + " failed: " + w.detail);
    return out;
}

// Looks up the folder on each call, and shows the message for failures as well as successes. The
// Outcome is returned so the caller can still act on it.
Outcome ExportAndTell(Kind kind, const Picture& picture) {
    Outcome out = Export(kind, picture, export_files::ExportFolder());
    Toast::ShowMessage(out.message, kToastSeconds);
    return out;
}

}  // namespace picture_export
