/*
 * Holds the field descriptors of the grading records, the copying and merging of criteria and
 * grades, and the text form of a grading key's limits. Records that changed between data model
 * versions form class chains, and each descriptor takes over its base's fields through Inherit, so
 * a field is described once, at the version that introduced it. Descriptors are local statics, so
 * a base's descriptor is ready whenever a derived one asks for it. The Assign functions list their
 * fields by hand and must be kept in step with the classes.
 */
#include "grading.h"

#include "common/stringextensions.h"

#include "common/error.h"
#include "common/jsonwriter.h"

namespace vellora {

// The older layout shares the name "GradingCriteria" with the current class; only the first name
// tells the two apart. A field added here would also reach GradingCriteria through Inherit, so new
// fields belong in the newest class.
const RecordDescriptor<GradingCriteriaUntilDataModel16>& GradingCriteriaUntilDataModel16::Descriptor()
{
    using G = GradingCriteriaUntilDataModel16;
    // Level is described but flagged as neither mapped nor in JSON, since it is worked out when
    // the tree is listed. The parent, gradingcriteriaFK, carries no NotNull because the root has
    // none.
    static const RecordDescriptor<G> descriptor(QStringLiteral("GradingCriteriaUntilDataModel16"),
                                                QStringLiteral("GradingCriteria"), 0,
                                                FieldListBuilder<G>()
                                                    .Int("courseFK", &G::courseFK)
                                                    .String("gradingsystemFK", &G::gradingsystemFK, NotNull)
                                                    .Int("gradingcriteriaFK", &G::gradingcriteriaFK)
                                                    .String("title", &G::title, NotNull)
                                                    .String("description", &G::description)
                                                    .Int("weight", &G::weight, NotNull)
                                                    .Bool("isCategory", &G::isCategory, NotNull)
                                                    .Int("Level", &G::Level, NotMapped | NotInJson)
                                                    .Id()
                                                    .Build());
    return descriptor;
}

const RecordDescriptor<GradingCriteria>& GradingCriteria::Descriptor()
{
    using G = GradingCriteria;
    // UsesGradingKey has no member behind it: the lambda derives it from gradingKeyFk whenever it
    // is read, so the two can't disagree.
    static const RecordDescriptor<G> descriptor(
        QStringLiteral("GradingCriteria"), QStringLiteral("GradingCriteria"), 8,
        FieldListBuilder<G>()
            .Int("gradingKeyFk", &G::gradingKeyFk)
            .Int("gradingKeyMaxPoints", &G::gradingKeyMaxPoints)
            .ComputedValue("UsesGradingKey", FieldKind::Bool,
                           [](const G& g) { return FieldValue(g.UsesGradingKey()); })
            .Inherit(GradingCriteriaUntilDataModel16::Descriptor())
            .Build());
    return descriptor;
}

const RecordDescriptor<GradingRecordUntilDataModel16>& GradingRecordUntilDataModel16::Descriptor()
{
    using G = GradingRecordUntilDataModel16;
    // The base of three grade layouts. Grade may be missing, which differs from 0, the worst grade
    // of a scale.
    static const RecordDescriptor<G> descriptor(
        QStringLiteral("GradingRecordUntilDataModel16"), QStringLiteral("GradingRecord"), 0,
        FieldListBuilder<G>()
            .Int("gradingcriteriaFK", &G::gradingcriteriaFK, NotNull)
            .Int("coursemembershipFK", &G::coursemembershipFK, NotNull)
            .Int("attendanceFK", &G::attendanceFK)
            .Int("grade", &G::grade)
            .String("remark", &G::remark)
            .Id()
            .Build());
    return descriptor;
}

const RecordDescriptor<GradingRecordUntilDataModel17>& GradingRecordUntilDataModel17::Descriptor()
{
    using G = GradingRecordUntilDataModel17;
    // Adds only Points to the previous layout; the other fields come from its descriptor.
    static const RecordDescriptor<G> descriptor(QStringLiteral("GradingRecordUntilDataModel17"),
                                                QStringLiteral("GradingRecord"), 0,
                                                FieldListBuilder<G>()
                                                    .Float("Points", &G::Points)
                                                    .Inherit(GradingRecordUntilDataModel16::Descriptor())
                                                    .Build());
    return descriptor;
}

const RecordDescriptor<GradingRecord>& GradingRecord::Descriptor()
{
    using G = GradingRecord;
    // Takes in the fields of both older layouts, since the descriptor it inherits from already
    // includes the first one.
    static const RecordDescriptor<G> descriptor(QStringLiteral("GradingRecord"),
                                                QStringLiteral("GradingRecord"), 9,
                                                FieldListBuilder<G>()
                                                    .Date("date", &G::date)
                                                    .Int("studentFk", &G::studentFk)
                                                    .Inherit(GradingRecordUntilDataModel17::Descriptor())
                                                    .Build());
    return descriptor;
}

const RecordDescriptor<GradingKey>& GradingKey::Descriptor()
{
    using G = GradingKey;
    // The field is spelled gradingSystemFK here but gradingsystemFK in the criteria; the two
    // spellings are not interchangeable where fields are found by name.
    static const RecordDescriptor<G> descriptor(QStringLiteral("GradingKey"), QStringLiteral("GradingKey"),
                                                12,
                                                FieldListBuilder<G>()
                                                    .Int("courseFK", &G::courseFK, NotNull)
                                                    .String("gradingSystemFK", &G::gradingSystemFK, NotNull)
                                                    .Int("gradingCriteriaFK", &G::gradingCriteriaFK)
                                                    .String("name", &G::name, NotNull)
                                                    .String("limits", &G::limits, NotNull)
                                                    .Int("maxPoints", &G::maxPoints)
                                                    .Bool("usePercent", &G::usePercent, NotNull)
                                                    .Int("type", &G::type, NotNull)
                                                    .Id()
                                                    .Build());
    return descriptor;
}

const RecordDescriptor<GradingSystem>& GradingSystem::Descriptor()
{
    // The identifier text is itself the primary key, so there is no Id() as in the other tables.
    static const RecordDescriptor<GradingSystem> descriptor(
        QStringLiteral("GradingSystem"), QStringLiteral("GradingSystem"), 0,
        FieldListBuilder<GradingSystem>()
            .String("gradingSystem", &GradingSystem::gradingSystem, PrimaryKey)
            .Build());
    return descriptor;
}

const RecordDescriptor<ExamsDueInAppointment>& ExamsDueInAppointment::Descriptor()
{
    using E = ExamsDueInAppointment;
    // Rows of a view, so neither an id nor a key is described.
    static const RecordDescriptor<E> descriptor(QStringLiteral("ExamsDueInAppointment"),
                                                QStringLiteral("ExamsDueInAppointment"), 0,
                                                FieldListBuilder<E>()
                                                    .Int("appointmentId", &E::appointmentId)
                                                    .String("criteriaTitle", &E::criteriaTitle)
                                                    .Build());
    return descriptor;
}

GradingCriteriaUntilDataModel16&
GradingCriteriaUntilDataModel16::Assign(GradingCriteriaUntilDataModel16& target,
                                        const GradingCriteriaUntilDataModel16& source)
{
    // Since id is not copied, target keeps its own identity and can take over the content of
    // another node. The parent link is copied too, so target ends up under the parent of source.
    target.courseFK = source.courseFK;
    target.gradingsystemFK = source.gradingsystemFK;
    target.gradingcriteriaFK = source.gradingcriteriaFK;
    target.title = source.title;
    target.description = source.description;
    target.weight = source.weight;
    target.isCategory = source.isCategory;
    return target;
}

void GradingCriteria::Assign(GradingCriteria& target, const GradingCriteria& source)
{
    // The class name is needed: a plain Assign would find this very function and call itself
    // without end. The base part leaves id and Level alone, so they stay untouched here as well.
    GradingCriteriaUntilDataModel16::Assign(target, source);
    target.gradingKeyFk = source.gradingKeyFk;
    target.gradingKeyMaxPoints = source.gradingKeyMaxPoints;
}

GradingRecord& GradingRecordExtensions::Assign(GradingRecord& target, const GradingRecord& source)
{
    target.attendanceFK = source.attendanceFK;
    target.coursemembershipFK = source.coursemembershipFK;
    target.grade = source.grade;
    target.gradingcriteriaFK = source.gradingcriteriaFK;
    // Unlike the Assign of the criteria, this one takes the id along, so target then stands for
    // the same stored row as source.
    target.id = source.id;
    target.remark = source.remark;
    target.Points = source.Points;
    target.date = source.date;
    target.studentFk = source.studentFk;
    return target;
}

GradingRecord GradingRecordExtensions::Merge(const GradingRecord& first, const GradingRecord& second,
                                             bool& changed)
{
    GradingRecord result;
    // The result starts as first, with its id, date, student and links. Differences in those
    // fields are neither merged nor reported through changed. A field missing from Assign would be
    // lost here, as result begins with default values.
    Assign(result, first);
    changed = false;
    // The repair merges duplicates with this: no value the teacher entered in the other is lost
    // where the first has none, and both remarks stay.
    if (first.grade != second.grade) {
        // The first record wins: grades 5 and 7 give 5, none and 7 give 7. Changed is set in both
        // cases, so it says that the records differed, not that result differs from first.
        if (!result.grade)
            result.grade = second.grade;
        changed = true;
    }
    // Handled apart from the grade, so the result can combine the grade of one record with the
    // points of the other.
    if (first.Points != second.Points) {
        if (!result.Points)
            result.Points = second.Points;
        changed = true;
    }
    // Equal remarks skip the merge, so the text isn't processed needlessly. An unset remark and an
    // empty one count as different.
    if (first.remark != second.remark) {
        result.remark = StringExtensions::MergedText(first.remark, second.remark);
        changed = true;
    }
    return result;
}

QString GradingKey::FormatLimits(const QList<double>& thresholds)
{
    QStringList pieces;
    pieces.reserve(thresholds.size());
    for (const double threshold : thresholds)
        pieces.append(QString::fromLatin1(JsonDoubleText(threshold)));
    // The semicolon can't be mistaken for the decimal comma that older texts may contain. An empty
    // list gives an empty text, which ParseLimits reads back as an empty list.
    return pieces.join(u';');
}

QList<double> GradingKey::ParseLimits(const QString& limits)
{
    QList<double> thresholds;
    // Without this check, split would return one empty piece for an empty text, and the conversion
    // below would throw instead of giving no thresholds.
    if (limits.trimmed().isEmpty())
        return thresholds;
    for (const QString& piece : limits.split(u';')) {
        QString text = piece.trimmed();
        text.replace(u',', u'.');
        bool ok = false;
        const double value = text.toDouble(&ok);
        // One bad piece rejects the whole text. That includes the empty piece after a trailing
        // semicolon, as in "90;75;". The message quotes the piece as it was written, before
        // trimming and the change of the comma.
        if (!ok)
            throw FormatError(QStringLiteral("'%1' is no threshold of a grading key.").arg(piece));
        // Thresholds keep the order of the text; neither that order nor their range is checked
        // here.
        thresholds.append(value);
    }
    return thresholds;
}

const QStringList& GradingSystem::Identifiers()
{
    // Criteria and keys refer to a scale by these texts, so changing one would cut the link to
    // rows that already hold it. The list is built once, and callers share it by reference.
    static const QStringList identifiers{
        QStringLiteral("de_eins_bis_sechs"),
        QStringLiteral("de_eins_bis_sechs_mit_tendenz"),
        QStringLiteral("de_eins_bis_sechs_viertelnoten"),
        QStringLiteral("de_fuenfzehn"),
        QStringLiteral("de_tertiaer"),
        QStringLiteral("de_null_bis_zwanzig"),
        QStringLiteral("de_null_bis_fuenfzehn_halbe"),
        QStringLiteral("de_eins_bis_fuenf_mit_tendenz"),
        QStringLiteral("de_eins_bis_sieben_mit_tendenz"),
        QStringLiteral("de_eins_bis_acht_mit_tendenz"),
        QStringLiteral("de_eins_bis_acht"),
        QStringLiteral("de_v_bis_n_tendenz"),
        QStringLiteral("us_a_bis_f"),
        QStringLiteral("us_a_bis_f_tendenz"),
        QStringLiteral("gb_a_bis_u"),
        QStringLiteral("nl_10_bis_1"),
        QStringLiteral("bg_6_bis_1"),
        QStringLiteral("dk_12_bis_minus_1"),
        QStringLiteral("ee_5_bis_1"),
        QStringLiteral("fr_20_bis_0"),
        QStringLiteral("at_4_bis_0"),
        QStringLiteral("de_dezimalnoten"),
        QStringLiteral("at_eins_bis_fuenf"),
        QStringLiteral("at_eins_bis_fuenf_mit_tendenz"),
        QStringLiteral("at_eins_bis_fuenf_viertelnoten"),
        QStringLiteral("at_einsv_bis_fuenfg_mit_tendenz"),
        QStringLiteral("at_einsv_bis_fuenfg_viertelnoten"),
        QStringLiteral("de_eins_bis_acht_dezimal"),
        QStringLiteral("de_hamburger"),
        QStringLiteral("de_hamburger_tendenz"),
        QStringLiteral("de_eins_bis_sechs_halbe"),
        QStringLiteral("ch_sechs_bis_eins"),
        QStringLiteral("ch_sechs_bis_eins_halbe"),
        QStringLiteral("ch_sechs_bis_eins_viertelnoten"),
        QStringLiteral("ch_sechs_bis_eins_dezimal"),
        QStringLiteral("de_prozente"),
        QStringLiteral("de_eins_bis_zehn_halbe"),
    };
    return identifiers;
}

} // namespace vellora
