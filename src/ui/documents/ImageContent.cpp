/*
 * Wraps a decoded image in an ImageView that it owns and lends out through view().
 */
#include "ui/documents/ImageContent.h"

#include "ui/documents/ImageView.h"

namespace vorimo {

ImageContent::ImageContent(QImage image)
    : m_view(std::make_unique<ImageView>(std::move(image))) {}

// Defined where ImageView is complete, as the unique_ptr's deletion needs.
ImageContent::~ImageContent() = default;

QWidget* ImageContent::view() const {
    return m_view.get();
}

} // namespace vorimo
