// Exports a finished picture as a file in the player's pictures folder and
// says where it went (or why it could not) in a toast. Everything runs on
// the main thread: the largest picture takes a fraction of a second.
#pragma once
#include <memory>
#include <string>

#include "export/ExportFiles.h"
#include "export/PictureExport.h"

namespace engine {
class Sprite;
}

namespace picture_export {

enum class Kind { Png, Sheet, TimeLapse };

struct Outcome {
    bool ok = false;
    std::string path;     // the file written
    std::string message;  // what the player is told
};

// The picture of a picture key with its stored painting order.
Picture PictureOf(const std::string& key, const engine::Sprite* color, const engine::Sprite* gray);

// A file name from a picture key: letters, digits, '_', '-' and '.' are kept,
// anything else (a server picture's name is outside input) becomes '_'.
std::string FileBase(const std::string& key);

// Encodes and writes one file into folder; nothing is written on failure.
Outcome Export(Kind kind, const Picture& picture, const std::string& folder);

// Export into export_files::ExportFolder(), logged and told in a toast.
Outcome ExportAndTell(Kind kind, const Picture& picture);

}  // namespace picture_export
