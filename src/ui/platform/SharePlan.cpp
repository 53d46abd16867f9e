#include "data/util/SafeFileName.h"
#include "ui/platform/FileSharer.h"

namespace vorimo {

const QStringList& SharePlan::openableKinds() {
    static const QStringList kinds{
        QStringLiteral("pdf"),  QStringLiteral("doc"),  QStringLiteral("docx"), QStringLiteral("xls"),
        QStringLiteral("xlsx"), QStringLiteral("ppt"),  QStringLiteral("pptx"), QStringLiteral("csv"),
        QStringLiteral("txt"),  QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
        QStringLiteral("gif"),  QStringLiteral("webp"),
    };
    return kinds;
}

SharePlan SharePlan::of(const SharedFile& file) {
    SharePlan plan;
    plan.fileName = safeFileName(file.fileName);
    const qsizetype dot = plan.fileName.lastIndexOf(QLatin1Char('.'));
    // A name without a dot has no extension of its own here: nothing says what opens it.
    plan.canOpen = dot >= 0 && openableKinds().contains(plan.fileName.mid(dot + 1).toLower());
    return plan;
}

} // namespace vorimo
