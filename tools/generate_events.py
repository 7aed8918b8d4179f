#!/usr/bin/python3
"""Generates the change-event classes, their JSON writers and readers and the type-name registry
from contracts/changeevents.txt, the one list of the events.

    generate_events.py TABLE OUT_DIR            writes OUT_DIR/contracts/v1.h and OUT_DIR/v1.cpp
    generate_events.py TABLE --samples FILE     writes a test source with one sample event per type,
                                                every field holding a value other than its default
"""

import re
import sys
from dataclasses import dataclass, field

NAMESPACE_PREFIX = "Orvanta.Vellora.ServiceInterfaces.V1+"


@dataclass
class Kind:
    cpp: str  # member and parameter type
    zero: str  # value when the key is missing and the parameter declares no default
    write: str  # statement writing value `{v}` with JsonWriter `w`
    read: str  # expression reading JSON value `{j}` at path `{p}`


def enum_kind(cpp):
    return Kind(cpp, f"{cpp}{{}}", "w.Int(static_cast<int>({v}));",
                f"static_cast<{cpp}>(EventJson::ReadInt({{j}}, {{p}}))")


KINDS = {
    "int": Kind("int", "0", "w.Int({v});", "EventJson::ReadInt({j}, {p})"),
    "bool": Kind("bool", "false", "w.Bool({v});", "EventJson::ReadBool({j}, {p})"),
    "string": Kind("std::optional<QString>", "std::nullopt", "w.String({v});",
                   "EventJson::ReadString({j}, {p})"),
    "DateTime": Kind("::vellora::DateTime", "::vellora::DateTime()", "EventJson::WriteDateTime(w, {v});",
                     "EventJson::ReadDateTime({j}, {p})"),
    "DateTime?": Kind("std::optional<::vellora::DateTime>", "std::nullopt",
                      "EventJson::WriteNullableDateTime(w, {v});", "EventJson::ReadNullableDateTime({j}, {p})"),
    "TimeSpan": Kind("::vellora::TimeSpan", "::vellora::TimeSpan()", "EventJson::WriteTimeSpan(w, {v});",
                     "EventJson::ReadTimeSpan({j}, {p})"),
    "int?": Kind("std::optional<int>", "std::nullopt", "EventJson::WriteNullableInt(w, {v});",
                 "EventJson::ReadNullableInt({j}, {p})"),
    "float?": Kind("std::optional<float>", "std::nullopt", "EventJson::WriteNullableFloat(w, {v});",
                   "EventJson::ReadNullableFloat({j}, {p})"),
    "double?": Kind("std::optional<double>", "std::nullopt", "EventJson::WriteNullableDouble(w, {v});",
                    "EventJson::ReadNullableDouble({j}, {p})"),
    # A general list of integers reads back as an ordinary list, so both kinds are one C++ type.
    "List<int>": Kind("std::optional<QList<int>>", "std::nullopt", "EventJson::WriteIntList(w, {v});",
                      "EventJson::ReadIntList({j}, {p})"),
    "IList<int>": Kind("std::optional<QList<int>>", "std::nullopt", "EventJson::WriteIntList(w, {v});",
                       "EventJson::ReadIntList({j}, {p})"),
    "List<Seat>": Kind("std::optional<QList<std::optional<::vellora::Seat>>>", "std::nullopt",
                       "EventJson::WriteSeatList(w, {v});", "EventJson::ReadSeatList({j}, {p})"),
    "RemarkStatus": Kind("std::optional<::vellora::RemarkStatus>", "std::nullopt",
                         "EventJson::WriteRemarkStatus(w, {v});", "EventJson::ReadRemarkStatus({j}, {p})"),
    "DayOfWeek": enum_kind("::vellora::DayOfWeek"),
    "Gender": enum_kind("::vellora::Gender"),
    "GradingSystemEnum": enum_kind("::vellora::GradingSystemEnum"),
    "GradingKeyType": enum_kind("::vellora::GradingKeyType"),
    "AppointmentRuleRepetitionEnum": enum_kind("::vellora::AppointmentRuleRepetitionEnum"),
    "AttendanceStatusEnum": enum_kind("::vellora::AttendanceStatusEnum"),
}


@dataclass
class Field:
    name: str
    kind: str
    default: str | None = None  # as written in the table
    parameter: int = -1  # constructor position; -1 when set after construction

    @property
    def param(self):
        return self.name[0].lower() + self.name[1:]

    def default_cpp(self):
        if self.default is None:
            return KINDS[self.kind].zero
        if self.kind == "int" and re.fullmatch(r"-?\d+", self.default):
            return self.default
        if self.kind == "string" and self.default == "null":
            return "std::nullopt"
        if self.kind == "string" and self.default == '""':
            return "std::optional<QString>(std::in_place)"
        sys.exit(f"unsupported default {self.default!r} for {self.name}")


@dataclass
class Event:
    name: str
    fields: list = field(default_factory=list)
    parameters: list = field(default_factory=list)  # fields in constructor order


def parse_table(path):
    events = []
    for number, raw in enumerate(open(path, encoding="utf-8"), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        m = re.fullmatch(r"(\w+):(.*)", line)
        if not m:
            sys.exit(f"{path}:{number}: expected 'Name: fields'")
        event = Event(m.group(1))
        body, _, order = m.group(2).partition("|")
        for part in filter(None, (p.strip() for p in body.split(","))):
            fm = re.fullmatch(r"(\w+)\s+(\S+)(?:\s*=\s*(.+))?", part)
            if not fm or fm.group(2) not in KINDS:
                sys.exit(f"{path}:{number}: bad field '{part}'")
            event.fields.append(Field(fm.group(1), fm.group(2), fm.group(3)))
        if order.strip():
            by_param = {f.param: f for f in event.fields}
            for name in (p.strip() for p in order.split(",")):
                if name not in by_param:
                    sys.exit(f"{path}:{number}: parameter '{name}' names no field")
                event.parameters.append(by_param[name])
        else:
            event.parameters = list(event.fields)
        for index, f in enumerate(event.parameters):
            f.parameter = index
        # C++ default arguments must trail, as the declared defaults of the events do.
        seen_default = False
        for f in event.parameters:
            if f.default is not None:
                seen_default = True
            elif seen_default:
                sys.exit(f"{path}:{number}: a parameter without default follows one with a default")
        events.append(event)
    names = [e.name for e in events]
    if len(set(names)) != len(names):
        sys.exit(f"{path}: an event is listed twice")
    return events


HEADER_PROLOGUE = """\
// Generated by tools/generate_events.py from contracts/changeevents.txt. Do not edit.
#pragma once

#include "contracts/commandevent.h"
#include "contracts/eventmodeltypes.h"

#include "common/datetime.h"
#include "common/timespan.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace vellora::V1 {
"""


def generate_header(events):
    out = [HEADER_PROLOGUE]
    for e in events:
        out.append(f"\nclass {e.name} final : public CommandEvent\n{{\npublic:\n")
        if e.parameters:
            params = []
            for f in e.parameters:
                text = f"{KINDS[f.kind].cpp} {f.param}"
                if f.default is not None:
                    text += f" = {f.default_cpp()}"
                params.append(text)
            explicit = "explicit " if len(params) == 1 or all(f.default is not None for f in e.parameters) else ""
            out.append(f"    {explicit}{e.name}({', '.join(params)})\n")
            # Members are initialised in declaration order, whatever the parameter order.
            inits = [f"{f.name}(std::move({f.param}))" for f in e.fields if f.parameter >= 0]
            out.append("        : " + "\n        , ".join(inits) + "\n    {\n    }\n")
        else:
            out.append(f"    {e.name}() = default;\n")
        if e.fields:
            out.append("\n")
        for f in e.fields:
            k = KINDS[f.kind]
            init = "" if k.zero in ("std::nullopt",) or k.zero.endswith("()") else f" = {k.zero}"
            out.append(f"    {k.cpp} {f.name}{init};\n")
        out.append("};\n")
    out.append("\n} // namespace vellora::V1\n")
    return "".join(out)


SOURCE_PROLOGUE = """\
// Generated by tools/generate_events.py from contracts/changeevents.txt. Do not edit.
#include "contracts/v1.h"

#include "contracts/eventjson.h"
#include "contracts/serializationjsoncontext.h"

#include <nlohmann/json.hpp>

#include <array>
#include <memory>

namespace vellora::detail {

using namespace Qt::StringLiterals;

namespace {
"""


def generate_source(events):
    out = [SOURCE_PROLOGUE]
    for e in events:
        n = e.name
        # Field descriptions.
        if e.fields:
            out.append(f"\nconstexpr EventFieldInfo {n}Fields[] = {{\n")
            for f in e.fields:
                out.append(f'    {{"{f.name}"_L1, "{f.kind}"_L1, {f.parameter}, {str(f.default is not None).lower()}}},\n')
            out.append("};\n")
        # Writer.
        out.append(f"\nvoid Write{n}(JsonWriter& w, const CommandEvent& base)\n{{\n")
        if e.fields:
            out.append(f"    const auto& e = static_cast<const V1::{n}&>(base);\n")
        else:
            out.append("    Q_UNUSED(base);\n")
        out.append("    w.BeginObject();\n")
        for f in e.fields:
            out.append(f'    w.Key("{f.name}");\n')
            out.append("    " + KINDS[f.kind].write.format(v=f"e.{f.name}") + "\n")
        out.append("    w.EndObject();\n}\n")
        # Reader: arguments default first, then each key found, then the constructor.
        out.append(f"\nstd::unique_ptr<CommandEvent> Read{n}(const nlohmann::json& object)\n{{\n")
        if not e.fields:
            out.append("    Q_UNUSED(object);\n")
            out.append(f"    return std::make_unique<V1::{n}>();\n}}\n")
        else:
            for f in e.parameters:
                out.append(f"    {KINDS[f.kind].cpp} {f.param} = {f.default_cpp()};\n")
            for f in e.parameters:
                read = KINDS[f.kind].read.format(j="*it", p=f'"{f.name}"')
                out.append(f'    if (const auto it = object.find("{f.name}"); it != object.end()) {{\n')
                out.append(f"        {f.param} = {read};\n    }}\n")
            args = ", ".join(f"std::move({f.param})" for f in e.parameters)
            out.append(f"    auto event = std::make_unique<V1::{n}>({args});\n")
            for f in e.fields:
                if f.parameter >= 0:
                    continue
                read = KINDS[f.kind].read.format(j="*it", p=f'"{f.name}"')
                out.append(f'    if (const auto it = object.find("{f.name}"); it != object.end()) {{\n')
                out.append(f"        event->{f.name} = {read};\n    }}\n")
            out.append("    return event;\n}\n")
        # Field-by-field comparison.
        out.append(f"\nbool Same{n}(const CommandEvent& left, const CommandEvent& right)\n{{\n")
        if e.fields:
            out.append(f"    const auto& a = static_cast<const V1::{n}&>(left);\n")
            out.append(f"    const auto& b = static_cast<const V1::{n}&>(right);\n")
            checks = " && ".join(f"EventJson::SameValue(a.{f.name}, b.{f.name})" for f in e.fields)
            out.append(f"    return {checks};\n}}\n")
        else:
            out.append("    Q_UNUSED(left);\n    Q_UNUSED(right);\n    return true;\n}\n")
    out.append("\n} // namespace\n\n")
    out.append(f"extern const std::array<EventContract, {len(events)}> V1EventContracts;\n")
    out.append(f"const std::array<EventContract, {len(events)}> V1EventContracts = {{{{\n")
    for e in events:
        fields = f"{e.name}Fields" if e.fields else "{}"
        out.append(f'    {{"{e.name}"_L1, "{NAMESPACE_PREFIX}{e.name}"_L1, &typeid(V1::{e.name}), {fields}, '
                   f"&Write{e.name}, &Read{e.name}, &Same{e.name}}},\n")
    out.append("}};\n\n} // namespace vellora::detail\n")
    return "".join(out)


SAMPLE_PROLOGUE = """\
// Generated by tools/generate_events.py from contracts/changeevents.txt. Do not edit.
// One event per type with a value other than the default in every field.
#include "eventsamples.h"

#include "contracts/v1.h"

namespace vellora::testing {

using namespace Qt::StringLiterals;

std::vector<std::unique_ptr<CommandEvent>> MakeSampleEvents()
{
    std::vector<std::unique_ptr<CommandEvent>> events;
"""


def sample_value(kind, name, seed):
    """A value other than the zero value and other than every declared default."""
    if kind == "int":
        return str(1000 + seed)
    if kind == "bool":
        return "true"
    if kind == "string":
        return f'QString(u"{name} \\u00FC&\\"+<>\'`\\\\\\n\\U0001F600"_s)'
    if kind in ("DateTime", "DateTime?"):
        kinds = ["Unspecified", "Utc", "Local"]
        # Spread over the year and over the three kinds; a fraction of a second in most of them.
        return (f"::vellora::DateTime::FromTicks(638'600'000'000'000'000 + {seed} * 864'000'123'457LL, "
                f"::vellora::DateTimeKind::{kinds[seed % 3]})")
    if kind == "TimeSpan":
        sign = "-" if seed % 4 == 3 else ""
        return f"::vellora::TimeSpan({sign}({seed % 3} * ::vellora::TimeSpan::TicksPerDay + 29'700'000'000 + {seed} * 1'234'567LL))"
    if kind == "int?":
        return str(-2 - seed)
    if kind == "float?":
        return "12.75f"
    if kind == "double?":
        return "0.1"
    if kind in ("List<int>", "IList<int>"):
        return f"QList<int>{{{seed}, -1, {seed}, 2147483647, -2147483647 - 1}}"
    if kind == "List<Seat>":
        return "testing::SampleSeats()"
    if kind == "RemarkStatus":
        return "testing::SampleRemarkStatus()"
    if kind == "DayOfWeek":
        return "::vellora::DayOfWeek::Saturday"
    return f"static_cast<{KINDS[kind].cpp}>({seed % 7 + 2})"


def generate_samples(events):
    out = [SAMPLE_PROLOGUE]
    seed = 0
    for e in events:
        if not e.fields:
            out.append(f"    events.push_back(std::make_unique<V1::{e.name}>());\n")
            continue
        args = []
        for f in e.parameters:
            seed += 1
            args.append(sample_value(f.kind, f.name, seed))
        out.append(f"    {{\n        auto event = std::make_unique<V1::{e.name}>(\n            ")
        out.append(",\n            ".join(args) + ");\n")
        for f in e.fields:
            if f.parameter < 0:
                seed += 1
                out.append(f"        event->{f.name} = {sample_value(f.kind, f.name, seed)};\n")
        out.append("        events.push_back(std::move(event));\n    }\n")
    out.append("    return events;\n}\n\n} // namespace vellora::testing\n")
    return "".join(out)


def write_if_changed(path, text):
    import os

    os.makedirs(os.path.dirname(path), exist_ok=True)
    try:
        if open(path, encoding="utf-8").read() == text:
            return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    if len(sys.argv) == 4 and sys.argv[2] == "--samples":
        write_if_changed(sys.argv[3], generate_samples(parse_table(sys.argv[1])))
        return
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    events = parse_table(sys.argv[1])
    write_if_changed(f"{sys.argv[2]}/contracts/v1.h", generate_header(events))
    write_if_changed(f"{sys.argv[2]}/v1.cpp", generate_source(events))


if __name__ == "__main__":
    main()
