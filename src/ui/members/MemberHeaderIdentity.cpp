/*
 * Builds the identity panel once, in the constructor: the avatar sits beside a column of name and
 * sub-line, and that row is wrapped in a navy backing that fills the widget. The texts are fixed
 * from then on, so a changed member needs a new panel.
 */
#include "ui/members/MemberHeaderIdentity.h"

#include "ui/blocks/BrandBacking.h"
#include "ui/kit/TextLabel.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/TypeScale.h"
#include "ui/views/InitialsAvatar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vorimo {

MemberHeaderIdentity::MemberHeaderIdentity(const QString& name, const QString& subLine, QWidget* parent)
    : QWidget(parent) {
    auto* who = new QWidget;
    auto* row = new QHBoxLayout(who);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new InitialsAvatar(name, 56, who), 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    m_name = new TextLabel(name, TextStyle::TitleLarge, who);
    m_name->setObjectName(QStringLiteral("memberName"));
    m_name->setHeading(true);
    m_name->setFontOverride(TypeScale::font(22, 800));
    m_name->setColorOf(TextLabel::fixed(Qt::white));
    m_name->setWordWrap(true);
    // One colour serves both the sub-line's text and the choice of navy below; changing only one
    // of them would break the match between ink and panel.
    const QColor subInk = withOpacity(Qt::white, 0.88);
    m_sub = new TextLabel(subLine, TextStyle::BodyMedium, who);
    m_sub->setObjectName(QStringLiteral("memberSubLine"));
    m_sub->setFontOverride(TypeScale::font(13, 500));
    m_sub->setColorOf(TextLabel::fixed(subInk));
    m_sub->setWordWrap(true);
    names->addWidget(m_name);
    names->addWidget(m_sub);
    // The stretch gives the names all the width the avatar leaves, so a long name wraps there.
    row->addLayout(names, 1);

    m_backing = new BrandBacking(who, QMargins(10, 10, 14, 10), 18);
    // The sub-line, the fainter text, sets how strong the navy is.
    m_backing->setColor(BrandBacking::navyFor(subInk));
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(m_backing);
}

} // namespace vorimo
