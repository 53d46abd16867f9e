#include "ui/routing/NotFoundPage.h"

#include "ui/kit/TextLabel.h"
#include "ui/views/EmptyState.h"

#include <QVBoxLayout>

namespace vorimo {

NotFoundPage::NotFoundPage(const QString& location, QWidget* parent)
    : QWidget(parent)
    , m_location(location) {
    setAccessibleName(title());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* empty = new EmptyState(Icon::named("search_off"), title(), location, nullptr, this);
    // The location is outside text: shown as it is, never read as markup.
    if (TextLabel* text = empty->messageLabel())
        text->setObjectName(QStringLiteral("notFoundLocation"));
    layout->addWidget(empty);
}

} // namespace vorimo
