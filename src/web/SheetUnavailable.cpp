// The browser build has no cairo: the printable sheet is left out (the
// exporter says so before it gets here).
#include "export/PictureExport.h"

namespace picture_export {

Encoded EncodeSheet(const Picture&, Paper) {
    Encoded e;
    e.error = "the printable sheet is not available in the browser";
    return e;
}

}  // namespace picture_export
