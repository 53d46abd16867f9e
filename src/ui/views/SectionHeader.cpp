/*
 * Builds the whole heading once, in the constructor: a row whose left part stacks the title over
 * the subtitle and takes the spare width, with the action button at the right. A subtitle or
 * button with empty text is not created, so its pointer stays null and its accessor returns null.
 */
#include "ui/views/SectionHeader.h"

#include "ui/kit/Button.h"
#include "ui/kit/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vorimo {

SectionHeader::SectionHeader(const QString& title, const QString& subtitle, const QString& actionLabel,
                             std::function<void()> onAction, std::optional<QMargins> padding, QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding.value_or(defaultPadding()));
    row->setSpacing(8);

    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    m_title = new TextLabel(title, TextStyle::TitleMedium, this);
    m_title->setHeading(true);
    m_title->setFontOverride(TypeScale::font(TextStyle::TitleMedium, 700));
    m_title->setWordWrap(true);
    texts->addWidget(m_title);
    if (!subtitle.isEmpty()) {
        m_subtitle = new TextLabel(subtitle, TextStyle::BodySmall, this);
        m_subtitle->setColorOf(TextLabel::onSurfaceVariant());
        m_subtitle->setWordWrap(true);
        texts->addWidget(m_subtitle);
    }
    row->addLayout(texts, 1);
    row->setAlignment(texts, Qt::AlignBottom);

    if (!actionLabel.isEmpty()) {
        m_action = new Button(Button::Kind::Text, actionLabel, this);
        // An empty std::function throws when called, so without one the button is disabled and
        // left unconnected. This has to read `onAction` before the capture below moves it away.
        m_action->setEnabled(static_cast<bool>(onAction));
        if (onAction)
            connect(m_action, &Button::clicked, this, [action = std::move(onAction)] { action(); });
        row->addWidget(m_action, 0, Qt::AlignBottom);
    }
}

} // namespace vorimo
