// Sharing a finished picture on a desktop, where no share sheet exists: the
// picture is saved as a PNG like Keep saves it, its path is put on the
// clipboard (to paste into a chat or a mail) and the file is shown in the
// file manager (to drag it anywhere). A toast says where it went.
#pragma once
#include "export/Exporter.h"

namespace picture_export {

struct Shared {
    Outcome saved;         // the file written, or why not
    bool copied = false;   // its path is on the clipboard
    bool shown = false;    // a file manager was asked to show it
};

// Saves into folder and hands the file over; the toast text is saved.message.
Shared ShareTo(const Picture& picture, const std::string& folder);

// ShareTo the export folder, told in a toast.
Shared ShareAndTell(const Picture& picture);

}  // namespace picture_export
