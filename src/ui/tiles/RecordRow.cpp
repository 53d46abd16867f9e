/*
 * Gives the record tiles a common list row, created empty by the constructor and filled by build.
 * A subclass prepares its views and texts, then calls build once from its own constructor; a tile
 * may adjust the row after that.
 */
#include "ui/tiles/RecordRow.h"

#include "ui/kit/ListRow.h"
#include "ui/kit/TextLabel.h"
#include "ui/theme/TypeScale.h"
#include "ui/tiles/SpokenKeys.h"

#include <QHBoxLayout>

namespace vorimo {

RecordRow::RecordRow(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* frame = new QHBoxLayout(this);
    frame->setContentsMargins(4, 0, 4, 0);
    frame->setSpacing(0);
    m_row = new ListRow(QString(), QString(), this);
    frame->addWidget(m_row);
}

QString RecordRow::title() const {
    return m_row->titleLabel()->text();
}

QString RecordRow::subtitle() const {
    return m_row->subtitleLabel()->text();
}

void RecordRow::build(QWidget* leading, const QString& title, int titleWeight, const QString& subtitle,
                      QWidget* trailing, const QString& figure, std::function<void()> onTap) {
    m_leading = leading;
    m_trailing = trailing;
    m_onTap = std::move(onTap);
    m_row->setTitle(title);
    m_row->titleLabel()->setFontOverride(TypeScale::font(TextStyle::BodyLarge, titleWeight));
    m_row->setSubtitle(subtitle);
    if (leading)
        m_row->setLeading(leading);
    if (trailing)
        m_row->setTrailing(trailing);
    // An empty function converts to false, so the row is interactive exactly when there is
    // something to run.
    m_row->setInteractive(static_cast<bool>(m_onTap));
    // Each build with an action adds a connection, so a second call would make one click run the
    // action twice.
    if (m_onTap)
        connect(m_row, &ListRow::clicked, this, [this] {
            // A copy: the action may end this row.
            const std::function<void()> tap = m_onTap;
            tap();
        });
    // A key made on this device is heard as where the record is, not spelt out.
    const QString heard = SpokenKeys::spoken(title);
    // The figure is compared with the title as written, before the key is reworded, so a row whose
    // figure is its title says it once.
    m_row->setAccessibleName(figure.isEmpty() || figure == title ? heard
                                                                 : heard + QStringLiteral(", ") + figure);
    const QString heardSubtitle = SpokenKeys::spoken(subtitle);
    // A description is set only when the spoken form differs from the text shown.
    if (heardSubtitle != subtitle)
        m_row->setAccessibleDescription(heardSubtitle);
}

} // namespace vorimo
