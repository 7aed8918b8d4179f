#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <optional>

namespace vellora {

class GradingKeySelectionViewModel;
class IGradingStore;
class Course;

// What a new graded item at a date and at a lesson share: the title, weight, grading key and
// maximum points, with the rule that a key cannot go with 0 maximum points (no points could then
// be turned into a grade).
namespace GradeEntryRules {
// None counts as 0; the weight stays between 0 and 100.
int ClampWeight(std::optional<int> weight);
// None and anything below 1 count as 0.
int ClampMaxPoints(std::optional<int> maxPoints);
// The course's keys of the scale, by name in the current language, after the no-key entry.
QList<GradingKeySelectionViewModel*> LoadGradingKeys(const IGradingStore& data, const Course& course,
                                                     QObject* parent);
// Why the choice of key and maximum cannot be saved; empty when it can.
QString KeyError(const GradingKeySelectionViewModel* key, int maxPoints);
} // namespace GradeEntryRules

// The grading key and maximum points of a new graded item: the entries offered (the no-key entry
// first), the one chosen and the maximum, kept within the rules of GradeEntryRules.
class GradingKeyChoice
{
public:
    const QList<GradingKeySelectionViewModel*>& Keys() const { return m_keys; }
    QVariantList KeyObjects() const;
    GradingKeySelectionViewModel* Selected() const { return m_selected; }
    int SelectedIndex() const { return static_cast<int>(m_keys.indexOf(m_selected)); }
    // The entry at the index; none outside the list.
    GradingKeySelectionViewModel* At(int index) const { return m_keys.value(index, nullptr); }
    // The stored key chosen; -1 for the no-key entry or none.
    int SelectedKeyId() const;
    // The maximum the chosen key brings along; none without a stored key.
    std::optional<int> SelectedKeyMaxPoints() const;
    int MaxPoints() const { return m_maxPoints; }
    void SetMaxPoints(std::optional<int> maxPoints);
    // Why the choice of key and maximum cannot be saved; empty when it can.
    QString Error() const;

    // Takes the entries in place of the old ones, none chosen; the old ones are freed once the
    // views have let go of them.
    void Replace(QList<GradingKeySelectionViewModel*> keys);
    // False when the key is the one chosen already.
    bool Select(GradingKeySelectionViewModel* key);

private:
    QList<GradingKeySelectionViewModel*> m_keys;
    GradingKeySelectionViewModel* m_selected = nullptr;
    int m_maxPoints = 0;
};

} // namespace vellora
