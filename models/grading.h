#pragma once

#include "gradingkeytype.h"
#include "model.h"

#include <QList>
#include <QStringList>

namespace vellora {

// A node of a course's grading tree as data model versions up to 16 stored it.
class GradingCriteriaUntilDataModel16 : public Model
{
    VELLORA_RECORD(GradingCriteriaUntilDataModel16)
public:
    // Set on the root of a course's tree only.
    std::optional<std::int32_t> courseFK;
    // The grading scale's identifier ("de_eins_bis_sechs", ...).
    std::optional<QString> gradingsystemFK;
    // The parent node; none on the root.
    std::optional<std::int32_t> gradingcriteriaFK;
    std::optional<QString> title;
    std::optional<QString> description;
    std::int32_t weight = 0;
    bool isCategory = false;
    // Depth in the tree (1 for the root) as the store lists it; no column, not in JSON.
    std::int32_t Level = 0;

    // Copies the tree fields (not id and Level) from source into target; returns target.
    static GradingCriteriaUntilDataModel16& Assign(GradingCriteriaUntilDataModel16& target,
                                                   const GradingCriteriaUntilDataModel16& source);
    // The root: the course's final score.
    bool IsFinalScore() const { return !gradingcriteriaFK.has_value(); }
    QString ToString() const { return title.value_or(QString()); }
};

class GradingCriteria : public GradingCriteriaUntilDataModel16
{
    VELLORA_RECORD(GradingCriteria)
public:
    std::optional<std::int32_t> gradingKeyFk;
    // The item's own maximum points in place of the key's.
    std::optional<std::int32_t> gradingKeyMaxPoints;

    bool UsesGradingKey() const { return gradingKeyFk.has_value(); }
    static void Assign(GradingCriteria& target, const GradingCriteria& source);
};

// A grade as data model versions up to 16 stored it.
class GradingRecordUntilDataModel16 : public Model
{
    VELLORA_RECORD(GradingRecordUntilDataModel16)
public:
    std::int32_t gradingcriteriaFK = 0;
    std::int32_t coursemembershipFK = 0;
    std::optional<std::int32_t> attendanceFK;
    // The position in the scale's list of grades, from the worst (0).
    std::optional<std::int32_t> grade;
    std::optional<QString> remark;
};

class GradingRecordUntilDataModel17 : public GradingRecordUntilDataModel16
{
    VELLORA_RECORD(GradingRecordUntilDataModel17)
public:
    std::optional<float> Points;
};

// One grade of one student for one criterion.
class GradingRecord : public GradingRecordUntilDataModel17
{
    VELLORA_RECORD(GradingRecord)
public:
    DateTime date;
    std::int32_t studentFk = 0;
};

namespace GradingRecordExtensions {
// Copies every field, id included; returns target.
GradingRecord& Assign(GradingRecord& target, const GradingRecord& source);
// A copy of first that takes second's grade when first has none; changed reports differing grades.
GradingRecord Merge(const GradingRecord& first, const GradingRecord& second, bool& changed);
} // namespace GradingRecordExtensions

// A points-to-grade key.
class GradingKey : public Model
{
    VELLORA_RECORD(GradingKey)
public:
    std::int32_t courseFK = 0;
    std::optional<QString> gradingSystemFK;
    // Carried only.
    std::optional<std::int32_t> gradingCriteriaFK;
    std::optional<QString> name;
    // One threshold per grade, best first, joined by ";" (see FormatLimits).
    std::optional<QString> limits;
    std::optional<std::int32_t> maxPoints;
    bool usePercent = false;
    // A GradingKeyType value.
    std::int32_t type = 0;

    // The limits text with a dot as decimal separator, whatever the language, so that every device
    // reads it alike.
    static QString FormatLimits(const QList<double>& thresholds);
    // Reads limits written with a dot or, as older versions wrote them in some languages, a comma.
    // Throws FormatError for a piece that is no number.
    static QList<double> ParseLimits(const QString& limits);
};

// The lookup of the grading-scale identifiers.
class GradingSystem
{
    VELLORA_PLAIN_RECORD(GradingSystem)
public:
    std::optional<QString> gradingSystem;

    // The 37 identifiers in the order of the lookup table.
    static const QStringList& Identifiers();
};

// A row of the view naming the graded items linked to a lesson.
class ExamsDueInAppointment
{
    VELLORA_PLAIN_RECORD(ExamsDueInAppointment)
public:
    std::int32_t appointmentId = 0;
    std::optional<QString> criteriaTitle;
};

} // namespace vellora
