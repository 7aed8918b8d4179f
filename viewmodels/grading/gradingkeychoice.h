#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace vellora {

class GradingKeySelectionViewModel;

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
