#pragma once

namespace vorimo {

// What the document viewer's content area shows: nothing yet, the spinner of the download (or of
// a PDF being read), the download's failure, or the file as a PDF, an image, text, or the card of
// a file the viewer does not show.
enum class DocumentShowing { Nothing, Loading, Failed, Pdf, Image, Text, Other };

} // namespace vorimo
