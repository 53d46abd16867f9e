#pragma once
// A PDF made in memory for a test: `draw` paints its pages with the writer's painter (a new page
// through the writer). Qt's own writer, so the bytes are a PDF every reader opens.
#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QPdfWriter>

#include <functional>

namespace vorimo::test {

inline QByteArray pdfBytes(const std::function<void(QPdfWriter&, QPainter&)>& draw) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        draw(writer, painter);
        painter.end();
    }
    return buffer.data();
}

// One page with a box on it: the least a viewer can show.
inline QByteArray onePageBoxPdf() {
    return pdfBytes([](QPdfWriter&, QPainter& painter) { painter.drawRect(QRectF(200, 600, 3000, 1200)); });
}

} // namespace vorimo::test
