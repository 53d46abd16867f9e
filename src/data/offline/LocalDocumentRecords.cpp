/*
 * Selects the stored document rows that the signed-in login may see and turns rows into records.
 * visible applies the confidentiality rule and find searches its result, so both follow the same
 * rule; records does no such check and relies on being given rows that were already selected. The
 * row pointers and references handed out point into the snapshot and are valid only as long as it
 * is.
 */
#include "data/offline/LocalDocumentRecords.h"

#include "data/errors/ApiException.h"
#include "data/offline/LocalValue.h"

#include <QHash>

namespace vorimo::LocalDocumentRecords {
namespace {

using namespace Qt::Literals::StringLiterals;

// A null flag reads as false, so such a document counts as open to everybody.
bool confidential(const Row& row) {
    return row.value(u"isConfidential"_s).toBool();
}

// Upper-case meeting code to the first meeting that carries it.
QHash<QString, const MeetingRow*> meetingsByCode(const LocalSnapshot& s) {
    QHash<QString, const MeetingRow*> out;
    out.reserve(s.meetings.size());
    for (const MeetingRow& m : s.meetings) {
        const QString key = m.code.toUpper();
        // Without this test a later meeting with the same code would replace the first one.
        if (!out.contains(key))
            out.insert(key, &m);
    }
    return out;
}

} // namespace

QList<const Row*> visible(const LocalSnapshot& s) {
    const bool officer = s.isOfficer();
    QList<const Row*> out;
    out.reserve(s.documentRows.size());
    for (const Row& row : s.documentRows)
        if (officer || !confidential(row))
            out << &row;
    return out;
}

const Row& find(const LocalSnapshot& s, qint64 id) {
    for (const Row* row : visible(s))
        if (row->value(u"id"_s).toLongLong() == id)
            return *row;
    throw ApiException(u"Document not found."_s, 404);
}

QList<GroupDocument> records(const LocalSnapshot& s, const QList<const Row*>& rows) {
    const QHash<QString, const MeetingRow*> meetings = meetingsByCode(s);
    QList<GroupDocument> out;
    out.reserve(rows.size());
    for (const Row* row : rows) {
        GroupDocument d;
        d.code = LocalValue::textOrNull(row->value(u"code"_s));
        const std::optional<QString> category = LocalValue::textOrNull(row->value(u"category"_s));
        // indexOf gives -1 for a name that isn't in the list, so adding 1 yields 0 for unlisted
        // and places from 1 for listed names.
        if (category)
            d.categoryId = s.documentCategories.indexOf(*category) + 1;
        d.description = LocalValue::textOrNull(row->value(u"description"_s));
        const QVariant meetingCode = row->value(u"meetingCode"_s);
        // The code is upper-cased like the keys of the lookup, so the match ignores case. An
        // unknown code leaves the meeting fields unset.
        if (!meetingCode.isNull())
            if (const MeetingRow* m = meetings.value(LocalValue::text(meetingCode).toUpper())) {
                d.meetingId = m->id;
                d.meetingTitle = m->title;
            }
        d.uploadedBy = LocalValue::textOrNull(row->value(u"uploadedBy"_s));
        d.id = row->value(u"id"_s).toLongLong();
        d.fileName = LocalValue::textOrNull(row->value(u"fileName"_s));
        // A document without a title shows its file name, or an empty text when it has neither.
        d.title = LocalValue::textOrNull(row->value(u"title"_s)).value_or(d.fileName.value_or(QString()));
        d.category = category;
        d.date = LocalValue::date(row->value(u"date"_s));
        d.fileSize = row->value(u"fileSize"_s).toLongLong();
        d.isConfidential = confidential(*row);
        const QString tags =
            row->value(u"tags"_s).isNull() ? QString() : LocalValue::text(row->value(u"tags"_s));
        // Tags are stored as one comma-separated text. Blank pieces are dropped, so "minutes,
        // ,2024 " gives minutes and 2024.
        for (const QString& tag : tags.split(u','))
            if (const QString t = tag.trimmed(); !t.isEmpty())
                d.tags << t;
        out << std::move(d);
    }
    return out;
}

} // namespace vorimo::LocalDocumentRecords
