#include "ui/sheets/SheetFrame.h"

#include "ui/kit/TextLabel.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/views/IconBadge.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace vorimo {
namespace {

constexpr int kSide = 22;
constexpr int kBottom = 22;

} // namespace

SheetFrame::SheetFrame(const QString& title, const std::optional<QString>& subtitle, const Icon& icon,
                       std::optional<QColor> accent, QWidget* parent)
    : QScrollArea(parent)
    , m_accent(std::move(accent)) {
    setFrameShape(QFrame::NoFrame);
    // Tab goes from the sheet straight to its first field.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("sheetPage"));
    page->setAttribute(Qt::WA_TranslucentBackground);
    // The page is as tall as its content needs at its real width (heightForWidth), never the
    // height its wrapped labels would need at the narrow width their minimum size assumes:
    // that taller minimum made the scroll area cut the last row on a wide window.
    QSizePolicy pagePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    pagePolicy.setHeightForWidth(true);
    page->setSizePolicy(pagePolicy);
    auto* centre = new QHBoxLayout(page);
    centre->setContentsMargins(kSide, 0, kSide, kBottom);
    centre->setSpacing(0);
    m_column = new QWidget(page);
    m_column->setMaximumWidth(kMaxWidth);
    centre->addStretch(0);
    centre->addWidget(m_column, 1);
    centre->addStretch(0);

    auto* layout = new QVBoxLayout(m_column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    m_badge = new IconBadge(icon, accent.value_or(QColor()), 44, m_column);
    header->addWidget(m_badge, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = new TextLabel(title, TextStyle::TitleLarge, m_column);
    m_title->setHeading(true);
    m_title->setFontOverride(TypeScale::font(TextStyle::TitleLarge, 800));
    m_title->setWordWrap(true);
    titles->addWidget(m_title);
    if (subtitle) {
        m_subtitle = new TextLabel(*subtitle, TextStyle::BodySmall, m_column);
        m_subtitle->setColorOf(TextLabel::onSurfaceVariant());
        m_subtitle->setWordWrap(true);
        titles->addWidget(m_subtitle);
    }
    titles->addStretch();
    header->addLayout(titles, 1);
    layout->addLayout(header);
    layout->addSpacing(20);
    m_body = new QVBoxLayout;
    m_body->setSpacing(0);
    layout->addLayout(m_body);
    setWidget(page);
    // Focus lands on the title when the sheet opens: what is typed from then on goes to the first
    // field, so no key typed at once is lost.
    m_title->installEventFilter(this);
    // A field that grows (a message under it) asks the sheet for more height, not for a scroll.
    page->installEventFilter(this);
    viewport()->setAutoFillBackground(false);
    page->setAutoFillBackground(false);
    // No style sheet of its own: the app's already draws scroll areas bare, and one here would
    // restyle every field of the sheet each time the sheet is placed under a new parent.
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, &SheetFrame::applyTheme);
    applyTheme();
}

bool SheetFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    if (watched == m_title && event->type() == QEvent::KeyPress &&
        handOnTyping(static_cast<QKeyEvent*>(event)))
        return true;
    return QScrollArea::eventFilter(watched, event);
}

QWidget* SheetFrame::firstTextField() const {
    for (QWidget* w : m_column->findChildren<QWidget*>()) {
        const auto* line = qobject_cast<QLineEdit*>(w);
        const auto* plain = qobject_cast<QPlainTextEdit*>(w);
        const bool takesText = (line && !line->isReadOnly()) || (plain && !plain->isReadOnly());
        if (takesText && w->isVisibleTo(this) && w->isEnabled())
            return w;
    }
    return nullptr;
}

bool SheetFrame::handOnTyping(QKeyEvent* key) {
    // Only text: Tab, Escape, Enter and shortcuts keep their own ways from the title.
    const QString text = key->text();
    const Qt::KeyboardModifiers chords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (text.isEmpty() || !text.front().isPrint() || (key->modifiers() & chords))
        return false;
    QWidget* field = firstTextField();
    if (!field)
        return false;
    // As Tab would bring it there: a pre-filled line is selected, and what is typed replaces it.
    field->setFocus(Qt::TabFocusReason);
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                   key->nativeModifiers(), text, key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(field, &copy);
    return true;
}

void SheetFrame::addChild(QWidget* child) {
    m_body->addWidget(child);
}

void SheetFrame::addGap(int height) {
    m_body->addSpacing(height);
}

QString SheetFrame::title() const {
    return m_title->text();
}

QColor SheetFrame::accent() const {
    return m_accent.value_or(QColor::fromRgba(AppTheme::active().scheme.primary));
}

void SheetFrame::applyTheme() {
    m_badge->setColor(accent());
}

int SheetFrame::heightForWidth(int width) const {
    const int column = std::min(kMaxWidth, std::max(0, width - 2 * kSide));
    const int content = m_column->layout()->hasHeightForWidth()
                            ? m_column->layout()->totalHeightForWidth(column)
                            : m_column->layout()->totalSizeHint().height();
    return content + kBottom;
}

QSize SheetFrame::sizeHint() const {
    const int w = width() > 0 ? width() : 420;
    return {w, heightForWidth(w)};
}

QSize SheetFrame::minimumSizeHint() const {
    return {200, 120};
}

} // namespace vorimo
