#include "ui/blocks/HeroFigure.h"

#include "ui/kit/ElidedLabel.h"
#include "ui/kit/FitLabel.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/ColorMath.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vorimo {
namespace {

constexpr int kNoteSide = 8;
constexpr int kNoteEnd = 2;

// A pill in the backing colour round the note it holds, drawn only while the note has text.
class HeroNotePill final : public QWidget {
public:
    HeroNotePill(const QFont& font, QWidget* parent)
        : QWidget(parent)
        , m_font(font) {}

    void hold(ElidedLabel* note) {
        m_note = note;
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(kNoteSide, kNoteEnd, kNoteSide, kNoteEnd);
        row->addWidget(note);
        // As wide as the note's text, narrower (the note then cut) when the figure is.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }
    void setColor(const QColor& color) {
        m_color = color;
        update();
    }
    // A fractional size is drawn at the whole pixel size the font engine matched, wider than the
    // note's measured width: the pill holds what is drawn.
    QSize sizeHint() const override {
        const QSize note = m_note ? m_note->sizeHint() : QSize();
        int drawn = 0;
        if (m_note) {
            QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&scratch);
            painter.setFont(m_font);
            drawn = static_cast<int>(std::ceil(
                painter.boundingRect(QRectF(0, 0, 4096, 64), Qt::AlignLeft, m_note->text()).width()));
        }
        return {std::max(note.width(), drawn) + 2 * kNoteSide, note.height() + 2 * kNoteEnd};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_note || m_note->text().isEmpty() || m_color.alpha() == 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }

private:
    QFont m_font;
    ElidedLabel* m_note = nullptr;
    QColor m_color;
};

} // namespace

HeroFigure::HeroFigure(const QString& label, const QString& value, const QString& note, QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_label = new ElidedLabel(label, TypeScale::font(13, 600), TextLabel::fixed(withOpacity(Qt::white, 0.88)),
                              this);
    column->addWidget(m_label);
    column->addSpacing(4);
    m_value = new FitLabel(value, TypeScale::font(32, 800, -0.5), TextLabel::fixed(Qt::white), this);
    column->addWidget(m_value);
    column->addSpacing(2);
    // An empty note still holds its line: the label's height is that of its font.
    const QFont noteFont = TypeScale::font(12.5, 600);
    auto* pill = new HeroNotePill(noteFont, this);
    m_backing = pill;
    m_note = new ElidedLabel(note, noteFont, TextLabel::fixed(Qt::white), pill);
    pill->hold(m_note);
    column->addWidget(pill, 0, Qt::AlignLeft);
    // White on the amber end of the brand gradient stands out by 2.4:1; on this navy, 4.5:1.
    setNoteBacking(withOpacity(
        QColor::fromRgba(AppColors::navy),
        leastBacking(QColor::fromRgba(AppColors::navy), AppColors::brandLightest(), Qt::white, 4.6)));
    setAccessibleName(label + QLatin1Char(' ') + value +
                      (note.isEmpty() ? QString() : QLatin1Char(' ') + note));
}

void HeroFigure::setNoteColor(const QColor& color) {
    m_note->setColorOf(TextLabel::fixed(color));
}

void HeroFigure::setNoteBacking(const QColor& backing) {
    static_cast<HeroNotePill*>(m_backing)->setColor(backing);
}

} // namespace vorimo
