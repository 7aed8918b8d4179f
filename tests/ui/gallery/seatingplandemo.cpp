/*
 * Builds the property map for a picture of the seating-plan editor. EditSeatingPlanProperties
 * creates a SeatingPlanDemo under the owner, stores a plan first when the shot needs one, then
 * opens the editor and adds a selection or a question dialog. The map holds plain pointers: the
 * editor belongs to the demo and the dialogs to the owner, so they last only as long as the owner
 * does.
 */
#include "seatingplandemo.h"

#include "demoschool.h"

#include "fakenavigation.h"
#include "fakesettings.h"
#include "nullshellservices.h"
#include "waitfor.h"

#include "homedemo.h"

#include "contracts/modelfactory.h"
#include "core/commandservice.h"
#include "core/dataservice.h"
#include "core/eventcreatorservice.h"
#include "localization/resources.h"
#include "models/seat.h"
#include "platform/base64imagesourceservice.h"
#include "viewmodels/common/contentdialogmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/lesson/editseatingplanviewmodel.h"

#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;

namespace vellora::gallery {

namespace {

// The demo store, the services around it and the editor, kept as long as the owner of the picture.
class SeatingPlanDemo final : public DemoSchool, public QObject
{
public:
    // As a QObject child the demo goes with its owner, so callers do not delete it. DemoSchool is
    // the first base and is fully constructed before the body asks for a course.
    explicit SeatingPlanDemo(QObject& owner)
        : DemoSchool(DemoNow)
        , QObject(&owner)
    {
        course = LargestCourse();
    }

    // All but the last two members at desks of three, with an aisle after the third column.
    void SeatMost()
    {
        QList<std::optional<Seat>> seats;
        const QList<CourseMembership> memberships = data->GetCourseMemberships(course.id);
        // With 20 members, places 0 to 17 get a seat and two students stay out. With two members
        // or fewer the loop does not run and an empty list is stored.
        for (qsizetype place = 0; place + 2 < memberships.size(); ++place) {
            Seat seat;
            seat.courseMembershipFK = memberships.at(place).id;
            const int column = static_cast<int>(place % 6);
            // Column 3 stays free as the aisle: place 8 lands in column 2 of row 1, while place 10
            // has remainder 4 and lands in column 5 of row 1.
            seat.column = column < 3 ? column : column + 1;
            seat.row = static_cast<int>(place / 6);
            seats.append(seat);
        }
        data->UpdateSeatingPlan(course.id, seats);
    }

    // The demo keeps ownership of the editor. A second call would replace it and end the life of
    // the one returned before.
    EditSeatingPlanViewModel* Open()
    {
        StudentServices students{data.get(), commands.get(), &settings, &images, &GalleryImageStore()};
        editor = std::make_unique<EditSeatingPlanViewModel>(EditSeatingPlanServices{
            *data, *commands, models, settings, navigation, boxes, messenger, students, nullptr});
        test::WaitFor(editor->Init(QVariant(course.id)));
        return editor.get();
    }

    ModelFactory models;
    test::NoMessageBoxes boxes;
    Base64ImageSourceService images;
    test::FakeNavigation navigation;
    Messenger messenger;
    Course course;
    // Declared last so that it is destroyed first, while the services above that it was given
    // still exist.
    std::unique_ptr<EditSeatingPlanViewModel> editor;
};

ContentDialogModel* Question(QObject& owner, const QString& title, const QString& message)
{
    ContentDialogModel::Buttons buttons;
    buttons.PrimaryText = Resources::Yes();
    buttons.SecondaryText = Resources::No();
    return new ContentDialogModel(title, message, QUrl(), nullptr, buttons, false, false, QString(), &owner);
}

} // namespace

QVariantMap EditSeatingPlanProperties(QObject& owner, SeatingPlanShot shot)
{
    auto* demo = new SeatingPlanDemo(owner);
    // The seats have to be stored before Open() runs the editor's Init. The other two shots keep
    // the plan as the demo store has it.
    if (shot == SeatingPlanShot::Filled || shot == SeatingPlanShot::IncompleteWarning) {
        demo->SeatMost();
    }
    EditSeatingPlanViewModel* editor = demo->Open();
    QVariantList dialogs;
    switch (shot) {
    case SeatingPlanShot::Empty:
        break;
    case SeatingPlanShot::Filled:
        // The second desk's student is selected: Remove shows.
        editor->seatAction(1, 0);
        break;
    case SeatingPlanShot::EmptyWarning:
        dialogs << QVariant::fromValue<QObject*>(Question(owner, Resources::EmptySeatingPlanWarningTitle(),
                                                          Resources::EmptySeatingPlanWarningText()));
        break;
    case SeatingPlanShot::IncompleteWarning:
        dialogs << QVariant::fromValue<QObject*>(Question(owner,
                                                          Resources::IncompleteSeatingPlanWarningTitle(),
                                                          Resources::IncompleteSeatingPlanWarningText()));
        break;
    }
    return {{u"viewModel"_s, QVariant::fromValue<QObject*>(editor)}, {u"dialogs"_s, dialogs}};
}

} // namespace vellora::gallery
