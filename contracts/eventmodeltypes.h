#pragma once

// The enums and records of the model that change events carry.
#include "models/appointmentrulerepetitionenum.h"
#include "models/attendancestatusenum.h"
#include "models/gender.h"
#include "models/gradingkeytype.h"
#include "models/gradingsystemenum.h"
#include "models/remarkstatus.h"
#include "models/seat.h"

#include "common/datetime.h"
