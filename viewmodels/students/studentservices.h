#pragma once

#include "contracts/storereads.h"

namespace vellora {

class ICommandService;
class IVelloraSettingsService;
class IBase64ByteToImageSourceService;
class IRequestScopeFactory;
class INavigationService;
class StudentImageStore;

// The services every student view model reads; one set for the whole program, handed to each view
// model so that wrapping a few thousand students costs a copy of a few pointers.
struct StudentServices
{
    StoreReads<StudentReads, CourseReads, AppointmentReads, AttendanceReads> data;
    ICommandService* commands = nullptr;
    IVelloraSettingsService* settings = nullptr;
    IBase64ByteToImageSourceService* images = nullptr;
    StudentImageStore* imageStore = nullptr;
    // Opens the student's pages; may be null where nothing is opened (pickers, tests).
    INavigationService* navigation = nullptr;
    // Makes the entries of the student's contacts; without it a student shows none.
    IRequestScopeFactory* factory = nullptr;
};

} // namespace vellora
