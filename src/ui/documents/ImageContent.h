#pragma once

#include "ui/documents/DocumentContent.h"

#include <QImage>

#include <memory>

namespace vorimo {

class ImageView;

// A decoded image, centred in a view that pans and zooms.
class ImageContent final : public DocumentContent {
    Q_OBJECT

public:
    explicit ImageContent(QImage image);
    ~ImageContent() override;

    DocumentShowing showing() const override { return DocumentShowing::Image; }
    QWidget* view() const override;

private:
    std::unique_ptr<ImageView> m_view;
};

} // namespace vorimo
