#pragma once

#include <QList>
#include <QObject>

namespace vellora {

class IVelloraSettingsService;
class MasterDetailViewModel;
class Messenger;

// The sorting and filter panel of the student list: only students of a shown current course, the
// school id first, first or last name first, and where genders go. Every choice is the program's
// setting of the same name, so that each student list follows it; a name order change is announced
// to the other lists (StudentNameSortingChangedMessage).
class StudentSortingViewModel : public QObject
{
    Q_OBJECT
    // The gender sortings as their numbers: ignore, female first, male first.
    Q_PROPERTY(QList<int> genderSortingStrategies READ GenderSortingStrategies CONSTANT)
    Q_PROPERTY(int selectedGenderSortingStrategy READ SelectedGenderSortingStrategy WRITE
                   SetSelectedGenderSortingStrategy NOTIFY selectedGenderSortingStrategyChanged)
    Q_PROPERTY(
        bool sortByFirstName READ SortByFirstName WRITE SetSortByFirstName NOTIFY sortByFirstNameChanged)
    Q_PROPERTY(bool sortByIdFirst READ SortByIdFirst WRITE SetSortByIdFirst NOTIFY sortByIdFirstChanged)
    Q_PROPERTY(bool filterForActiveCourses READ FilterForActiveCourses WRITE SetFilterForActiveCourses NOTIFY
                   filterForActiveCoursesChanged)

public:
    StudentSortingViewModel(IVelloraSettingsService& settings, Messenger& messenger,
                            MasterDetailViewModel& owner, QObject* parent = nullptr);

    QList<int> GenderSortingStrategies() const;
    int SelectedGenderSortingStrategy() const;
    // A number that is no gender sorting is refused; the stored value changes nothing.
    void SetSelectedGenderSortingStrategy(int strategy);
    bool SortByFirstName() const;
    void SetSortByFirstName(bool byFirstName);
    bool SortByIdFirst() const;
    void SetSortByIdFirst(bool idFirst);
    // Filters the owner's list again at once; not a name order, so nothing is announced.
    bool FilterForActiveCourses() const;
    void SetFilterForActiveCourses(bool filter);

Q_SIGNALS:
    void selectedGenderSortingStrategyChanged();
    void sortByFirstNameChanged();
    void sortByIdFirstChanged();
    void filterForActiveCoursesChanged();

private:
    void NameOrderChanged();

    IVelloraSettingsService& m_settings;
    Messenger& m_messenger;
    MasterDetailViewModel& m_owner;
};

} // namespace vellora
