/*
 * Shows plain, selectable text in a QTextEdit whose height, when fitted, follows its wrapped
 * content. A new width reaches fitHeight() through resizeEvent(), a change in the text's own
 * layout through documentSizeChanged; it wraps the document to the viewport and fixes the widget's
 * height, which sizeHint() then reports. Unfitted, size hints and wheel turns are left to
 * QTextEdit. Colours come from the active theme and are set again whenever ThemeSignals reports a
 * change.
 */
#include "ui/blocks/ReadingText.h"

#include "ui/theme/AppTheme.h"
#include "ui/theme/ThemeSignals.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QWheelEvent>

#include <cmath>

namespace vorimo {

ReadingText::ReadingText(const QString& text, bool fitted, TextStyle style, QWidget* parent)
    : QTextEdit(parent)
    , m_fitted(fitted) {
    setReadOnly(true);
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFont(TypeScale::font(style));
    document()->setDefaultFont(TypeScale::font(style));
    document()->setDocumentMargin(0);
    setPlainText(text);
    // Merged after setPlainText(), which replaces the document's content, so that the line height
    // covers the blocks it made.
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(block);
    if (m_fitted) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Not a stop of its own on Tab: the page's controls come first.
        setFocusPolicy(Qt::ClickFocus);
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this] { fitHeight(); });
    }
    applyTheme();
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, [this] { applyTheme(); });
}

void ReadingText::applyTheme() {
    const Theme& theme = AppTheme::active();
    const QColor ink = QColor::fromRgba(theme.scheme.onSurface);
    setStyleSheet(QStringLiteral("QTextEdit { background: transparent; border: none; padding: 0; color: %1;"
                                 " selection-background-color: %2; selection-color: %3; }")
                      .arg(ink.name(QColor::HexArgb),
                           QColor::fromRgba(theme.scheme.primary).name(QColor::HexArgb),
                           QColor::fromRgba(theme.scheme.onPrimary).name(QColor::HexArgb)));
}

void ReadingText::fitHeight() {
    if (!m_fitted)
        return;
    document()->setTextWidth(viewport()->width());
    // Rounded up so that a fraction of a pixel is not cut off the last line: 40.2 becomes 41.
    const int h = static_cast<int>(std::ceil(document()->size().height()));
    // setFixedHeight() can bring on another resizeEvent() and with it another fitHeight(); a
    // height that already matches ends the round.
    if (h != height())
        setFixedHeight(std::max(h, fontMetrics().height()));
}

void ReadingText::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    fitHeight();
}

void ReadingText::wheelEvent(QWheelEvent* event) {
    // Fitted text has nothing to scroll: the page around it does.
    if (m_fitted) {
        // Left unaccepted, the event goes on to the parent widget.
        event->ignore();
        return;
    }
    QTextEdit::wheelEvent(event);
}

QSize ReadingText::sizeHint() const {
    if (!m_fitted)
        return QTextEdit::sizeHint();
    return {200, std::max(height(), fontMetrics().height())};
}

QSize ReadingText::minimumSizeHint() const {
    if (!m_fitted)
        return QTextEdit::minimumSizeHint();
    return {50, fontMetrics().height()};
}

} // namespace vorimo
