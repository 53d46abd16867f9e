/*
 * Puts a plain text editor into the field frame and derives its height from its content. Every
 * text change, typed or set by setText(), asks for new geometry before the signal goes out, and
 * editorHeight() turns the clamped count of visual lines into pixels.
 */
#include "ui/kit/TextArea.h"

#include "ui/theme/TypeScale.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>
#include <cmath>

namespace vorimo {

TextArea::TextArea(const QString& label, int minLines, int maxLines, QWidget* parent)
    : FieldFrame(label, new QPlainTextEdit, parent)
    , m_minLines(std::max(1, minLines))
    , m_maxLines(std::max(minLines, maxLines)) {
    // The cast is unchecked: it relies on editor() giving back the QPlainTextEdit handed to
    // FieldFrame above.
    m_edit = static_cast<QPlainTextEdit*>(editor());
    m_edit->setStyleSheet(QStringLiteral("QPlainTextEdit, QPlainTextEdit:focus { background: transparent;"
                                         " border: none; padding: 0; }"));
    m_edit->setFont(TypeScale::font(TextStyle::BodyLarge));
    m_edit->setTabChangesFocus(true);
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->document()->setDocumentMargin(2);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->installEventFilter(this);
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        updateGeometry();
        relayout();
        emit textChanged(text());
        valueChanged();
    });
}

QString TextArea::text() const {
    return m_edit->toPlainText();
}

void TextArea::setText(const QString& text) {
    m_edit->setPlainText(text);
}

int TextArea::lines() const {
    // Visual lines, wrapped ones included, once the editor has a width.
    int count = 0;
    // A block not laid out yet reports no lines and counts as one. Three paragraphs, one of them
    // wrapped onto two lines, make 4, which a maximum of 3 cuts to 3.
    for (QTextBlock block = m_edit->document()->begin(); block.isValid(); block = block.next())
        count += block.layout() && block.layout()->lineCount() > 0 ? block.layout()->lineCount() : 1;
    return std::clamp(count, m_minLines, m_maxLines);
}

int TextArea::editorHeight() const {
    const QFontMetricsF metrics(m_edit->font());
    // Three lines of 20.4 make 61.2, rounded up to 62 so the last line is not cut, then 66 with
    // the 4 that equals the document margin of 2 above and below.
    return static_cast<int>(std::ceil(lines() * metrics.lineSpacing())) + 4;
}

bool TextArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & Qt::ControlModifier)) {
            emit submitted();
            // The key stops here, so submitting adds no line break to the text.
            return true;
        }
    }
    return FieldFrame::eventFilter(watched, event);
}

} // namespace vorimo
