/*
 * Builds the grading parts of a course page on first request and keeps them for later calls: the
 * tree to edit, the keys and the students' performance. Each part comes from its factory and is
 * given the course before it is handed out; without the factory the getter returns null. Building
 * the tree also subscribes to grading messages, and such a message for this course replaces the
 * tree through the same getter.
 */
#include "viewmodels/courses/courseviewmodel.h"

#include "viewmodels/common/messenger.h"
#include "viewmodels/courses/studentsperformanceviewmodel.h"
#include "viewmodels/grading/gradingcategoryviewmodels.h"
#include "viewmodels/grading/gradingmessages.h"

#include "core/dataservice.h"

namespace vellora {

GradingTreeViewModel* CourseViewModel::EditGradingTree()
{
    if (m_editGradingTree == nullptr && m_gradingFactories.gradingTree && m_services) {
        std::unique_ptr<GradingTreeViewModel> tree = m_gradingFactories.gradingTree();
        tree->SetCourse(m_course);
        tree->SetMode(0);
        tree->SetStudent(std::nullopt);
        // The tree is asked to create a final score only when the store holds none for this
        // course.
        tree->SetCreateFinalScore(!m_services->dataService.GetFinalScoreCriteria(m_course).has_value());
        tree->Reset();
        m_editGradingTree = tree.release();
        m_editGradingTree->setParent(this);
        RegisterGradingMessages();
    }
    return m_editGradingTree;
}

GradingKeysViewModel* CourseViewModel::GradingKeys()
{
    if (m_gradingKeys == nullptr && m_gradingFactories.gradingKeys) {
        std::unique_ptr<GradingKeysViewModel> keys = m_gradingFactories.gradingKeys();
        keys->SetCourse(m_course);
        keys->UpdateGradingKeys();
        m_gradingKeys = keys.release();
        m_gradingKeys->setParent(this);
    }
    return m_gradingKeys;
}

StudentsPerformanceViewModel* CourseViewModel::StudentsPerformance()
{
    if (m_studentsPerformance == nullptr && m_gradingFactories.studentsPerformance) {
        m_studentsPerformance = m_gradingFactories.studentsPerformance(this);
        m_studentsPerformance->SetCourse(m_course);
    }
    return m_studentsPerformance;
}

void CourseViewModel::RegisterGradingMessages()
{
    // Rebuilding the tree comes through here again, so the flag keeps the handler from being
    // registered twice.
    if (m_gradingMessagesRegistered || !m_services) {
        return;
    }
    m_gradingMessagesRegistered = true;
    // A new scale changes every node and, for a course that had no final score, the tree itself.
    m_services->messenger.Register<GradingNodeMessage>(
        this,
        [this](const GradingNodeMessage& message) {
            // A criterion without a course counts as this course's own.
            if (message.Criteria.courseFK.value_or(m_course.id) != m_course.id ||
                m_editGradingTree == nullptr) {
                return;
            }
            GradingTreeViewModel* old = m_editGradingTree;
            // Cleared first, because EditGradingTree returns an existing tree instead of building
            // one.
            m_editGradingTree = nullptr;
            EditGradingTree();
            Q_EMIT editGradingTreeChanged();
            // The old tree's dialog may still be closing.
            old->deleteLater();
        },
        GradingTokens::EditGradingSystem);
}

} // namespace vellora
