/*
 * Holds the selectable grading keys, the selected one and a maximum of points, and checks that the
 * last two fit together. Replace takes over a list such as LoadGradingKeys builds and clears the
 * selection, so Select has to follow it. Select and SetMaxPoints only store their value; Error
 * judges the pair when asked, so their order is free.
 */
#include "viewmodels/grading/gradingkeychoice.h"

#include "viewmodels/common/objectlist.h"
#include "viewmodels/grading/gradingkeyviewmodels.h"

#include "viewmodels/grading/gradingservices.h"

#include "localization/resources.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <utility>

namespace vellora {

namespace GradeEntryRules {

int ClampWeight(std::optional<int> weight)
{
    return std::clamp(weight.value_or(0), 0, 100);
}

int ClampMaxPoints(std::optional<int> maxPoints)
{
    // None, 0 and negative values all become 0, which KeyError treats as no maximum; 1 and above
    // have no upper limit.
    return maxPoints && *maxPoints >= 1 ? *maxPoints : 0;
}

QList<GradingKeySelectionViewModel*> LoadGradingKeys(const IGradingStore& data, const Course& course,
                                                     QObject* parent)
{
    QList<GradingKey> keys;
    if (const std::optional<GradingCriteria> root = data.GetFinalScoreCriteria(course)) {
        keys = data.GetGradingKeys(course, root->gradingsystemFK.value_or(QString()));
    }
    QCollator collator{QLocale()};
    std::stable_sort(keys.begin(), keys.end(), [&collator](const GradingKey& a, const GradingKey& b) {
        return collator.compare(a.name.value_or(QString()), b.name.value_or(QString())) < 0;
    });
    // The entry without a key comes first, outside the sorting, so the list has one entry even
    // when the course has no final score.
    QList<GradingKeySelectionViewModel*> entries{new GradingKeySelectionViewModel(std::nullopt, parent)};
    for (const GradingKey& key : std::as_const(keys)) {
        entries.append(new GradingKeySelectionViewModel(key, parent));
    }
    return entries;
}

QString KeyError(const GradingKeySelectionViewModel* key, int maxPoints)
{
    // Points of an item without maximum reach no grade of a percent key.
    if (key != nullptr && key->IsReal() && maxPoints < 1) {
        return Resources::PercentKeyNeedsMaximumPoints();
    }
    return QString();
}

} // namespace GradeEntryRules

QVariantList GradingKeyChoice::KeyObjects() const
{
    return ObjectList(m_keys);
}

int GradingKeyChoice::SelectedKeyId() const
{
    return m_selected != nullptr && m_selected->GradingKey() ? m_selected->GradingKey()->id : -1;
}

std::optional<int> GradingKeyChoice::SelectedKeyMaxPoints() const
{
    if (m_selected == nullptr || !m_selected->GradingKey()) {
        return std::nullopt;
    }
    // A selected key without maximum gives 0, while none means that no key is selected.
    return m_selected->GradingKey()->maxPoints.value_or(0);
}

void GradingKeyChoice::SetMaxPoints(std::optional<int> maxPoints)
{
    m_maxPoints = GradeEntryRules::ClampMaxPoints(maxPoints);
}

QString GradingKeyChoice::Error() const
{
    return GradeEntryRules::KeyError(m_selected, m_maxPoints);
}

void GradingKeyChoice::Replace(QList<GradingKeySelectionViewModel*> keys)
{
    const QList<GradingKeySelectionViewModel*> old = std::exchange(m_keys, std::move(keys));
    // The selection points into the old list, so it is cleared before those entries are scheduled
    // for deletion. The new list must not reuse any of them.
    m_selected = nullptr;
    for (GradingKeySelectionViewModel* key : old) {
        key->deleteLater();
    }
}

bool GradingKeyChoice::Select(GradingKeySelectionViewModel* key)
{
    if (key == m_selected) {
        return false;
    }
    m_selected = key;
    return true;
}

} // namespace vellora
