/*
 * Builds a card from a document's fields: the file name gives an extension, the extension gives
 * the badge's icon and colour, and the byte count gives a size text. The size is used twice, in
 * the visible subtitle and in the card's accessible name. The static helpers hold no state, so the
 * same document gives the same kind and size wherever they are called. The small icons look up
 * their colour at each paint and so follow a theme change without being rebuilt.
 */
#include "ui/tiles/DocumentTile.h"

#include "data/util/Fmt.h"
#include "ui/kit/TextLabel.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/tiles/SubtitleList.h"
#include "ui/views/AppCard.h"
#include "ui/views/IconBadge.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace vorimo {
namespace {

// Typed as qint64 so that comparisons with file sizes stay in 64 bits.
constexpr qint64 kMebibyte = 1024 * 1024;

// One icon glyph as a widget, in a colour taken from the active theme.
class Glyph final : public QWidget {
public:
    using ColorOf = std::function<QColor(const Theme&)>;

    Glyph(const Icon& icon, int size, ColorOf colorOf)
        : m_icon(icon)
        , m_size(size)
        , m_colorOf(std::move(colorOf)) {
        setFixedSize(size, size);
        // Clicks pass through the icon to the widget beneath it; otherwise the icon would be a
        // dead spot on a tappable card.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // A repaint is enough, as the colour is not cached. The overload is named because update
        // also has versions that take an area.
        connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_icon.paint(painter, QRectF(rect()), m_size, m_colorOf(AppTheme::active()));
    }

private:
    Icon m_icon;
    int m_size;
    ColorOf m_colorOf;
};

} // namespace

DocumentTile::DocumentTile(const GroupDocument& document, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Worked out once, so the icon and the colour come from the same match.
    const Kind kind = kindOf(extensionOf(document.fileName));
    auto* content = new QWidget();
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new IconBadge(Icon::named(kind.icon), QColor::fromRgba(kind.color), 44), 0,
                   Qt::AlignVCenter);
    row->addSpacing(14);

    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* title = new TextLabel(document.title, TextStyle::BodyMedium);
    title->setFontOverride(TypeScale::font(TextStyle::BodyMedium, 700));
    title->setWordWrap(true);
    const QString subtitleText = subtitleOf(document);
    auto* subtitle = new TextLabel(subtitleText, TextStyle::BodySmall);
    subtitle->setColorOf(TextLabel::onSurfaceVariant());
    subtitle->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    row->addSpacing(8);

    if (document.isConfidential) {
        // Set only for a confidential document; showsLock reads this pointer, so it must stay null
        // otherwise.
        m_lock =
            new Glyph(Icon::named("lock"), 18, [](const Theme&) { return QColor::fromRgba(AppColors::red); });
        m_lock->setAccessibleName(tr("Confidential"));
        row->addWidget(m_lock, 0, Qt::AlignVCenter);
        row->addSpacing(6);
    }
    row->addWidget(new Glyph(Icon::named("visibility"), 22,
                             [](const Theme& t) { return QColor::fromRgba(t.scheme.primary); }),
                   0, Qt::AlignVCenter);

    m_card = new AppCard(content, QMargins(14, 14, 14, 14), std::move(onTap));
    // The name is put together from the title, the size and, when it applies, the confidential
    // mark, so the card tells in words what the lock shows as a picture.
    QString name = document.title + QStringLiteral(", ") + sizeText(document.fileSize);
    if (document.isConfidential)
        name += QStringLiteral(", ") + tr("confidential");
    m_card->setAccessibleName(name);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(m_card);
}

QString DocumentTile::extensionOf(const std::optional<QString>& fileName) {
    const QString name = fileName.value_or(QString());
    // Without a dot lastIndexOf gives -1, so the cut starts at 0 and keeps the whole name. For
    // "Report.PDF" the dot is at 6, the cut starts at 7 and the result is "pdf". A missing file
    // name gives an empty extension.
    return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1).toLower();
}

// Matches exact lower-case text, so the argument should come from extensionOf; "PDF" would fall
// through to the general file icon, as an empty extension does.
DocumentTile::Kind DocumentTile::kindOf(const QString& extension) {
    if (extension == QLatin1String("pdf"))
        return {"picture_as_pdf", AppColors::red};
    if (extension == QLatin1String("xls") || extension == QLatin1String("xlsx") ||
        extension == QLatin1String("csv"))
        return {"table_chart", AppColors::green};
    if (extension == QLatin1String("doc") || extension == QLatin1String("docx"))
        return {"description", AppColors::blue};
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg") ||
        extension == QLatin1String("png"))
        return {"image", AppColors::indigo};
    return {"insert_drive_file", AppColors::amber};
}

QString DocumentTile::sizeText(qint64 bytes) {
    // The division drops the remainder: 2047 bytes show 1 KB and 1048575 bytes show 1023 KB. An
    // empty file shows 1 KB.
    if (bytes < kMebibyte)
        return QString::number(std::max<qint64>(1, bytes / 1024)) + QStringLiteral(" KB");
    // Halves round up, as a person would: 1.25 MB shows 1.3 MB.
    const double tenths = std::round(static_cast<double>(bytes) / kMebibyte * 10);
    // The value is already a whole number of tenths, so formatting only prints it: 13 becomes
    // "1.3" and 10 becomes "1.0".
    return QString::number(tenths / 10, 'f', 1) + QStringLiteral(" MB");
}

QString DocumentTile::subtitleOf(const GroupDocument& document) {
    std::optional<QString> day;
    if (document.date)
        day = Fmt::date(*document.date);
    return SubtitleList::join({document.category, day, sizeText(document.fileSize)});
}

} // namespace vorimo
