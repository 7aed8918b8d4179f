#pragma once

#include "common/datetime.h"

#include <QString>

#include <cstdint>
#include <optional>

// The one list of the program's typed settings: value type, name (which is also the stored key),
// default, and how the value passes the store (Plain as is, Secret protected at rest, Url read back
// with a trailing "/"). The settings contract, its implementation and its tests are generated from
// this table, so a setting can never get a key that differs from its name.
//
// Value types: Bool, Int32 (enumerations by number), Int64, Single, OptionalDouble, Text, DateTime.
// Defaults: Text "" is the empty text (never null); DateTime::MinValue() means "never".
#define VELLORA_SETTINGS_CATALOGUE(X)                                                                        \
    /* Display and students */                                                                               \
    X(Bool, ShowStudentsLastNameFirst, false, Plain)                                                         \
    X(Bool, IsNavigationPanePinned, false, Plain)                                                            \
    X(Text, Language, QStringLiteral(""), Plain)                                                             \
    X(Bool, HideCourses, true, Plain)                                                                        \
    X(Bool, SortByFirstName, false, Plain)                                                                   \
    X(Bool, SortByIdFirst, false, Plain)                                                                     \
    X(Bool, ShowStudentsPictures, true, Plain)                                                               \
    X(Int32, GenderSortingStrategy, 0, Plain)                                                                \
    X(Bool, FilterForActiveStudents, true, Plain)                                                            \
    X(Int32, UiScaling, 0, Plain)                                                                            \
    X(Int32, AvatarScaling, 0, Plain)                                                                        \
    /* Main window */                                                                                        \
    X(OptionalDouble, WindowWidth, std::nullopt, Plain)                                                      \
    X(OptionalDouble, WindowHeight, std::nullopt, Plain)                                                     \
    X(Bool, WindowIsMaximized, false, Plain)                                                                 \
    /* Schedule and lessons */                                                                               \
    X(Int32, CalendarMode, 1, Plain)                                                                         \
    X(Bool, CheckForHolidaysPerformed, false, Plain)                                                         \
    X(Text, Holiday, QStringLiteral(""), Plain)                                                              \
    X(Bool, NavigateToCurrentLesson, false, Plain)                                                           \
    X(Bool, ShowSeatingPlan, false, Plain)                                                                   \
    X(DateTime, LastHolidayUpdate, DateTime::MinValue(), Plain)                                              \
    X(Text, LastSelectedOneNoteNotebookId, QStringLiteral(""), Plain)                                        \
    X(Bool, OneNoteTextPivotItemIsActive, true, Plain)                                                       \
    X(Int32, LastSelectedLessonDurationMinutes, 0, Plain)                                                    \
    X(Int32, LastSelectedLessonDuration, 2, Plain)                                                           \
    X(Single, SeatingPlanAttendanceZoomFactor, 1.0f, Plain)                                                  \
    X(Single, SeatingPlanGradesZoomFactor, 1.0f, Plain)                                                      \
    X(Single, ScheduleZoomFactor, 1.0f, Plain)                                                               \
    /* Grading */                                                                                            \
    X(Bool, ShowAllGrades, false, Plain)                                                                     \
    X(Int32, GradeCalculationBehavior, 0, Plain)                                                             \
    X(Bool, FavorStudentsWhenRounding, false, Plain)                                                         \
    X(Int32, LastSelectedGradingCategoryId, 0, Plain)                                                        \
    /* Checklists */                                                                                         \
    X(Int64, ChecklistFilterTimeSpan, 0, Plain)                                                              \
    X(Bool, HideDoneChecklistEntries, false, Plain)                                                          \
    /* Spreadsheet export */                                                                                 \
    X(Bool, ExcelCourseExportIncludeCourseBook, false, Plain)                                                \
    X(Bool, ExcelCourseExportIncludeAttendance, false, Plain)                                                \
    X(Bool, ExcelCourseExportIncludeContactList, false, Plain)                                               \
    X(Bool, ExcelCourseExportIncludeSeparateStudents, false, Plain)                                          \
    X(Bool, ExcelCourseExportIncludeLessonPlan, false, Plain)                                                \
    X(Bool, ExcelCourseExportIncludeGradesOverview, false, Plain)                                            \
    X(Bool, ExcelCourseExportIncludeGradesAndCategoriesOverview, false, Plain)                               \
    X(Bool, ExcelCourseExportIncludeRealGrades, false, Plain)                                                \
    X(Bool, ExcelExportGradesAndCategoriesUseColor, false, Plain)                                            \
    /* Notices at start */                                                                                   \
    X(Bool, ShowBirthdayNotifications, true, Plain)                                                          \
    X(Bool, CheckForNewerOnlineBackup, false, Plain)                                                         \
    X(Bool, CheckForUnexcusedAbsence, false, Plain)                                                          \
    X(Bool, CheckForUnexcusedLateness, false, Plain)                                                         \
    X(Bool, CheckForNoHomework, false, Plain)                                                                \
    X(Bool, CheckForNoMaterial, false, Plain)                                                                \
    /* Versions and one-time markers */                                                                      \
    X(Text, CurrentVersion, QStringLiteral(""), Plain)                                                       \
    X(Bool, DemoDataDeleted, false, Plain)                                                                   \
    X(Bool, PicturesOptimized, false, Plain)                                                                 \
    X(Text, SeenUpdateHistoryVersion, QStringLiteral(""), Plain)                                             \
    X(Int32, DataModelVersion, 0, Plain)                                                                     \
    X(Int32, SettingsVersion, 0, Plain)                                                                      \
    X(Bool, NewScheduleMigrationDone, false, Plain)                                                          \
    X(Bool, ShowPreviewFeatures, true, Plain)                                                                \
    /* Security (start-up password) */                                                                       \
    X(Text, LoginPassword, QStringLiteral(""), Secret)                                                       \
    X(Text, LoginPassword2, QStringLiteral(""), Plain)                                                       \
    X(Bool, ProtectStartup, false, Plain)                                                                    \
    X(Text, Id, QStringLiteral(""), Plain)                                                                   \
    X(Text, StartupPasswordResetCode, QStringLiteral(""), Plain)                                             \
    /* Backups */                                                                                            \
    X(Text, BackupPassword, QStringLiteral(""), Secret)                                                      \
    X(Text, BackupPassword2, QStringLiteral(""), Plain)                                                      \
    X(DateTime, LastAutomaticBackup, DateTime::MinValue(), Plain)                                            \
    X(Bool, IsAutomaticDailyBackupActive, true, Plain)                                                       \
    X(Text, AutomaticDailyBackupFolderPath, QStringLiteral(""), Plain)                                       \
    /* Synchronisation */                                                                                    \
    X(Int32, CloudProvider, 0, Plain)                                                                        \
    X(Text, SyncPassword, QStringLiteral(""), Secret)                                                        \
    X(Text, SyncPassword2, QStringLiteral(""), Plain)                                                        \
    X(DateTime, LastSyncDate, DateTime::MinValue(), Plain)                                                   \
    X(Bool, DatabaseHasBeenDeleted, false, Plain)                                                            \
    X(Bool, AllowDeleteDatabase, false, Plain)                                                               \
    X(Bool, DeleteLocalDataAfterUpload, false, Plain)                                                        \
    X(Text, CloudUserName, QStringLiteral(""), Plain)                                                        \
    X(Bool, IsAutoSyncActive, false, Plain)                                                                  \
    X(DateTime, LastLocalDataChange, DateTime::MinValue(), Plain)                                            \
    X(Bool, IsAutoSyncSetup, false, Plain)                                                                   \
    /* WebDAV */                                                                                             \
    X(Text, WebDavServerUrl, QStringLiteral(""), Url)                                                        \
    X(Text, WebDavUsername, QStringLiteral(""), Plain)                                                       \
    X(Text, WebDavPassword, QStringLiteral(""), Secret)                                                      \
    X(Bool, DontSaveCredentials, false, Plain)                                                               \
    X(Bool, IgnoreWebDavCertificateErrors, false, Plain)                                                     \
    /* Sign-in to cloud services */                                                                          \
    X(Text, RefreshToken, QStringLiteral(""), Secret)                                                        \
    X(Text, OneNoteRefreshToken, QStringLiteral(""), Secret)                                                 \
    X(Text, CalendarRefreshToken, QStringLiteral(""), Secret)                                                \
    X(Int32, CalendarProvider, 0, Plain)                                                                     \
    X(Int32, OAuthLoginCause, 0, Plain)                                                                      \
    X(Text, OAuthLoginState, QStringLiteral(""), Plain)                                                      \
    X(Text, OAuthLoginCodeVerifier, QStringLiteral(""), Secret)                                              \
    X(Text, Calendars, QStringLiteral(""), Plain)                                                            \
    X(DateTime, LastTokenRefreshDateTime, DateTime::MinValue(), Plain)                                       \
    /* Cloud endpoints and the program's registrations there (public clients, no secret) */                  \
    X(Text, GoogleAccountsHost, QStringLiteral("https://accounts.google.com"), Plain)                        \
    X(Text, GoogleApisHost, QStringLiteral("https://www.googleapis.com"), Plain)                             \
    X(Text, MicrosoftIdentityHost, QStringLiteral("https://login.microsoftonline.com"), Plain)               \
    X(Text, MicrosoftGraphHost, QStringLiteral("https://graph.microsoft.com"), Plain)                        \
    X(Text, GoogleClientIdv2, QStringLiteral(""), Plain)                                                     \
    X(Text, GoogleClientIdv3, QStringLiteral(""), Plain)                                                     \
    X(Text, MicrosoftClientId, QStringLiteral(""), Plain)

namespace vellora::settings {

// Value types of the catalogue's first column.
using Bool = bool;
using Int32 = std::int32_t;
using Int64 = std::int64_t;
using Single = float;
using OptionalDouble = std::optional<double>;
using Text = QString;
using DateTime = vellora::DateTime;

} // namespace vellora::settings
