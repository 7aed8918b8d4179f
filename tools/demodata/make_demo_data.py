#!/usr/bin/env python3
"""Writes the demo-data scripts core/Data/data_N and de_data_N.

The demo school: two courses of five students each in a term from February to June 2014, with
lessons, topics, attendances, grades, to-do lists and a checklist. The rows are written in the
shape of the tables at the pass they belong to (data_1 runs right after db_1), so they go through
the same conversions as the data of a teacher who started with the first version.
The student photos are the JPEG files beside this script.

Run from the repository root: python3 tools/demodata/make_demo_data.py
"""
import base64
import datetime
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = os.path.join(ROOT, "core", "Data")
PHOTOS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "photos")
NOTHING = "-- nothing to be done\n"


def q(text):
    if text is None:
        return "NULL"
    if isinstance(text, bool):
        return "1" if text else "0"
    if isinstance(text, int):
        return str(text)
    # One statement per line: a line break inside a text is written as char(10).
    return "'" + str(text).replace("'", "''").replace("\n", "' || char(10) || '") + "'"


def insert(table, row):
    columns = ", ".join(row.keys())
    values = ", ".join(q(v) for v in row.values())
    return f"INSERT INTO {table} ({columns}) VALUES ({values});"


def stamp(day, hour, minute):
    return datetime.datetime.combine(day, datetime.time(hour, minute)).strftime("%Y-%m-%d %H:%M:%S")


STUDENTS = [
    # id, first name, last name, photo, birthday
    (1, "Filipe", "Kontreres", 1, "2000-03-14 00:00:00"),
    (2, "Mara", "Lindqvist", 2, "2000-07-02 00:00:00"),
    (3, "Jonas", "Berghoff", 3, "1999-11-23 00:00:00"),
    (4, "Aylin", "Demirel", 4, "2000-01-09 00:00:00"),
    (5, "Tobias", "Rennert", None, "2000-05-30 00:00:00"),
    (6, "Lena", "Hausmann", 5, "2006-02-17 00:00:00"),
    (7, "Noah", "Petersen", 6, "2006-09-04 00:00:00"),
    (8, "Sofia", "Marquardt", 7, "2006-12-12 00:00:00"),
    (9, "Elias", "Vogt", 8, "2007-04-21 00:00:00"),
    (10, "Clara", "Wendt", None, "2006-06-08 00:00:00"),
]

COURSES = [
    # id, title, code, colour, German title, German code
    (1, "Math 2b", "Math 4567/123 SD", "#ff99cc00", "Mathe 2b", "M 2b/2014"),
    (2, "German History (1920s) (adv. course)", "HIST 12 ADV", "#33b5e5", "Geschichte (LK)", "G LK 12"),
]

MATH_TOPICS = ["Fractions", "Adding fractions", "Multiplying fractions", "Decimals", "Percentages",
               "Test: fractions", "Ratios", "Proportions", "Equations", "Word problems", "Geometry: angles",
               "Triangles", "Test: equations", "Circles", "Area", "Volume", "Statistics", "Probability",
               "Revision", "Final test"]
MATH_TOPICS_DE = ["Brüche", "Brüche addieren", "Brüche multiplizieren", "Dezimalzahlen", "Prozente",
                  "Test: Brüche", "Verhältnisse", "Proportionen", "Gleichungen", "Textaufgaben",
                  "Geometrie: Winkel", "Dreiecke", "Test: Gleichungen", "Kreise", "Flächen", "Volumen",
                  "Statistik", "Wahrscheinlichkeit", "Wiederholung", "Abschlusstest"]
LAB_TOPICS = ["Practice: fractions", "Practice: decimals", "Practice: ratios", "Practice: equations",
              "Practice: word problems", "Practice: angles", "Practice: circles", "Practice: area",
              "Practice: statistics", "Practice: revision"]
LAB_TOPICS_DE = ["Übung: Brüche", "Übung: Dezimalzahlen", "Übung: Verhältnisse", "Übung: Gleichungen",
                 "Übung: Textaufgaben", "Übung: Winkel", "Übung: Kreise", "Übung: Flächen", "Übung: Statistik",
                 "Übung: Wiederholung"]
HISTORY_TOPICS = ["The end of the war", "The November revolution", "The Weimar constitution", "Versailles",
                  "The crisis year 1923", "Hyperinflation", "The Golden Twenties", "Culture and art",
                  "Exam: the early republic", "Foreign policy", "Stresemann", "Economy", "Parties",
                  "Women in the republic", "Exam: the middle years", "The world economic crisis",
                  "Presidential cabinets", "The end of the republic", "Sources", "Revision", "Final exam"]
HISTORY_TOPICS_DE = ["Das Kriegsende", "Die Novemberrevolution", "Die Weimarer Verfassung", "Versailles",
                     "Das Krisenjahr 1923", "Hyperinflation", "Die Goldenen Zwanziger", "Kultur und Kunst",
                     "Klausur: die frühe Republik", "Außenpolitik", "Stresemann", "Wirtschaft", "Parteien",
                     "Frauen in der Republik", "Klausur: die mittleren Jahre", "Die Weltwirtschaftskrise",
                     "Präsidialkabinette", "Das Ende der Republik", "Quellenarbeit", "Wiederholung",
                     "Abschlussklausur"]


def build():
    data1, de1 = [], []
    data1.append("-- The demo school: students, contacts, two courses, a term of lessons, attendances and grades.")
    for sid, first, last, photo, birthday in STUDENTS:
        picture = None
        if photo:
            with open(os.path.join(PHOTOS, f"photo_{photo}.jpg"), "rb") as f:
                picture = base64.b64encode(f.read()).decode("ascii")
        data1.append(insert("Student", {"id": sid, "firstName": first, "lastName": last, "address": "Sample address",
                                        "studentId": f"S-{1000 + sid}", "picture": picture, "birthday": birthday,
                                        "demoData": 1}))
        de1.append(f"UPDATE Student SET address = 'Musterstraße {sid}, 12345 Musterstadt' WHERE id = {sid} AND demoData = 1;")
    contact_id = 0
    for sid, first, last, _, _ in STUDENTS:
        contact_id += 1
        data1.append(insert("Contact", {"id": contact_id, "studentFK": sid, "contactName": "Mother",
                                        "contactContent": f"+49 30 5550{sid:03d}", "contactType": "phone"}))
        de1.append(f"UPDATE Contact SET contactName = 'Mutter' WHERE id = {contact_id};")
        contact_id += 1
        data1.append(insert("Contact", {"id": contact_id, "studentFK": sid, "contactName": "Father",
                                        "contactContent": f"father.{last.lower()}@example.com",
                                        "contactType": "mail"}))
        de1.append(f"UPDATE Contact SET contactName = 'Vater', contactContent = 'vater.{last.lower()}@example.de' WHERE id = {contact_id};")
    for cid, title, code, colour, title_de, code_de in COURSES:
        data1.append(insert("Course", {"id": cid, "title": title, "courseId": code, "courseColor": colour,
                                       "demoData": 1}))
        de1.append(f"UPDATE Course SET title = {q(title_de)}, courseId = {q(code_de)} WHERE id = {cid} AND demoData = 1;")
    membership = {}
    mid = 0
    for sid in range(6, 11):
        mid += 1
        membership[(1, sid)] = mid
        data1.append(insert("CourseMembership", {"id": mid, "courseFK": 1, "studentFK": sid}))
    for sid in range(1, 6):
        mid += 1
        membership[(2, sid)] = mid
        data1.append(insert("CourseMembership", {"id": mid, "courseFK": 2, "studentFK": sid}))

    rules = [
        # id, course, first day, weeks between, count, start, end, room, repetition, topics, German topics
        (1, 1, datetime.date(2014, 2, 3), 1, 20, (8, 0), (9, 0), "A 101", "REPEAT_WEEKLY", MATH_TOPICS, MATH_TOPICS_DE),
        (2, 1, datetime.date(2014, 2, 5), 2, 10, (13, 15), (14, 15), "Lab 2", "REPEAT_BIWEEKLY", LAB_TOPICS, LAB_TOPICS_DE),
        (3, 2, datetime.date(2014, 2, 5), 1, 21, (10, 0), (11, 30), "B 204", "REPEAT_WEEKLY", HISTORY_TOPICS, HISTORY_TOPICS_DE),
    ]
    rooms_de = {"A 101": "R 101", "Lab 2": "Labor 2", "B 204": "R 204"}
    appointment_id = 0
    lessons = {}  # rule -> list of appointment ids
    cancelled = {(1, 8), (2, 4), (3, 5), (3, 13)}
    prep = {}
    for rid, cid, first, step, count, start, end, room, repetition, topics, topics_de in rules:
        data1.append(insert("AppointmentRule", {
            "id": rid, "courseFK": cid, "room": room, "startsAt": stamp(first, *start),
            "endsAt": stamp(first, *end), "repetitiontypeFK": repetition, "repetitions": count - 1,
            "cancelsLessons": 0}))
        de1.append(f"UPDATE AppointmentRule SET room = {q(rooms_de[room])} WHERE id = {rid};")
        lessons[rid] = []
        for n in range(count):
            appointment_id += 1
            day = first + datetime.timedelta(days=7 * step * n)
            preparations = None
            if rid == 1 and n in (2, 5, 12):
                preparations = "Copy the worksheets\nBring the geometry set" if n == 5 else "Copy the worksheets"
            if rid == 3 and n in (3, 8):
                preparations = "Book the projector"
            if preparations:
                prep[appointment_id] = preparations
            row = {"id": appointment_id, "appointmentruleFK": rid, "generation": n,
                   "cancellation": "Sickness" if (rid, n + 1) in cancelled else None, "room": None,
                   "startsAt": stamp(day, *start), "endsAt": stamp(day, *end),
                   "descriptionShort": topics[n], "descriptionLong": f"Plan: {topics[n]}. Introduction, exercises, homework.",
                   "preparations": preparations}
            data1.append(insert("Appointment", row))
            de1.append(f"UPDATE Appointment SET descriptionShort = {q(topics_de[n])}, descriptionLong = "
                       f"{q('Plan: ' + topics_de[n] + '. Einstieg, Übungen, Hausaufgaben.')} WHERE id = {appointment_id};")
            if row["cancellation"]:
                de1.append(f"UPDATE Appointment SET cancellation = 'Krankheit' WHERE id = {appointment_id};")
            lessons[rid].append(appointment_id)

    # One attendance per student and lesson; a few carry something.
    attendance_id = 0
    attendance = {}
    remarks = {0: ("Very active", "Sehr aktiv"), 3: ("Forgot the book", "Buch vergessen")}
    statuses = ["present"] * 9 + ["late", "excused_absent", "present", "unexcused_absent"]
    for rid, cid, *_ in rules:
        students = range(6, 11) if cid == 1 else range(1, 6)
        for n, appointment in enumerate(lessons[rid]):
            for k, sid in enumerate(students):
                attendance_id += 1
                attendance[(appointment, sid)] = attendance_id
                status = statuses[(n * 5 + k) % len(statuses)]
                remark = remarks.get((n + k) % 7)
                row = {"id": attendance_id, "appointmentFK": appointment, "coursemembershipFK": membership[(cid, sid)],
                       "attendancestatusFK": status, "remark": remark[0] if remark else None,
                       "materialsMissing": 1 if (n + k) % 11 == 5 else 0,
                       "homeworkMissing": 1 if (n + k) % 9 == 4 else 0,
                       "minutesLate": 5 if status == "late" else 0}
                data1.append(insert("Attendance", row))
                if remark:
                    de1.append(f"UPDATE Attendance SET remark = {q(remark[1])} WHERE id = {attendance_id};")

    # A grading tree per course under "Overall Grade".
    criteria_de = {"Overall Grade": "Gesamtnote", "Written": "Schriftlich", "Oral": "Mündlich",
                   "Test: fractions": "Test: Brüche", "Test: equations": "Test: Gleichungen",
                   "Final test": "Abschlusstest", "Participation February": "Mitarbeit Februar",
                   "Participation March": "Mitarbeit März", "Participation April": "Mitarbeit April",
                   "Participation May": "Mitarbeit Mai", "Presentation": "Referat", "Exams": "Klausuren",
                   "Exam: the early republic": "Klausur: die frühe Republik",
                   "Exam: the middle years": "Klausur: die mittleren Jahre", "Final exam": "Abschlussklausur",
                   "Participation": "Mitarbeit", "Term 1": "Halbjahr 1", "Term 2": "Halbjahr 2",
                   "Paper": "Hausarbeit", "Debate": "Debatte", "Source work": "Quellenarbeit"}

    def criterion(row):
        data1.append(insert("GradingCriteria", row))
        de1.append(f"UPDATE GradingCriteria SET title = {q(criteria_de[row['title']])} WHERE id = {row['id']};")

    criteria_id = 0
    trees = {}
    for cid, scale, categories in (
            (1, "de_eins_bis_sechs", [("Written", 2, ["Test: fractions", "Test: equations", "Final test"]),
                                     ("Oral", 1, ["Participation February", "Participation March",
                                                  "Participation April", "Participation May", "Presentation"])]),
            (2, "de_fuenfzehn", [("Exams", 1, ["Exam: the early republic", "Exam: the middle years", "Final exam"]),
                                 ("Participation", 1, ["Term 1", "Term 2", "Paper", "Presentation", "Debate",
                                                       "Source work"])])):
        criteria_id += 1
        root = criteria_id
        criterion({"id": root, "courseFK": cid, "gradingsystemFK": scale, "gradingcriteriaFK": None,
                   "title": "Overall Grade", "weight": 1, "isCategory": 1})
        for title, weight, items in categories:
            criteria_id += 1
            category = criteria_id
            criterion({"id": category, "courseFK": None, "gradingsystemFK": scale, "gradingcriteriaFK": root,
                       "title": title, "weight": weight, "isCategory": 1})
            for item in items:
                criteria_id += 1
                criterion({"id": criteria_id, "courseFK": None, "gradingsystemFK": scale,
                           "gradingcriteriaFK": category, "title": item, "weight": 1, "isCategory": 0})
                trees.setdefault(cid, []).append((criteria_id, item))
    assert criteria_id == 23, criteria_id

    # Grades: the exams are tied to the attendance of their lesson.
    exam_lessons = {"Test: fractions": lessons[1][5], "Test: equations": lessons[1][12], "Final test": lessons[1][19],
                    "Exam: the early republic": lessons[3][8], "Exam: the middle years": lessons[3][14],
                    "Final exam": lessons[3][20]}
    record_id = 0
    for cid, items in trees.items():
        students = list(range(6, 11)) if cid == 1 else list(range(1, 6))
        for criteria, title in items:
            graded = students if title in exam_lessons else students[:2] if title.startswith("Participation") else []
            if title in ("Presentation", "Paper") and cid == 2:
                graded = students[:3]
            for k, sid in enumerate(graded):
                if record_id >= 43:
                    break
                record_id += 1
                lesson = exam_lessons.get(title)
                data1.append(insert("GradingRecord", {
                    "id": record_id, "gradingcriteriaFK": criteria, "coursemembershipFK": membership[(cid, sid)],
                    "attendanceFK": attendance[(lesson, sid)] if lesson else None,
                    "grade": (record_id * 3 + k) % 6, "remark": None}))
    assert record_id == 43, record_id

    # Holidays of that term, for the table of the first versions.
    holidays = [("Winterferien", "2014-02-03 00:00:00", "2014-02-08 00:00:00"),
                ("Osterferien", "2014-04-14 00:00:00", "2014-04-26 00:00:00"),
                ("Pfingstferien", "2014-06-10 00:00:00", "2014-06-10 00:00:00")]
    for hid, (title, start, end) in enumerate(holidays, start=1):
        data1.append(insert("Holiday", {"id": hid, "title": title, "countryCode": "de", "regionCode": "BE",
                                        "cancelsLessons": 1, "startsAt": start, "endsAt": end}))

    data6 = ["-- Fixes of the demo rows.",
             "UPDATE Holiday SET endsAt = '2014-06-11 00:00:00' WHERE id = 3 AND endsAt = '2014-06-10 00:00:00';",
             "UPDATE GradingCriteria SET gradingsystemFK = 'de_eins_bis_acht_dezimal' WHERE gradingsystemFK = 'de_eins_bis_acht_dezimalnoten';",
             "UPDATE Attendance SET attendancestatusFK = 'excused_late' WHERE attendancestatusFK = 'late' AND remark = 'Very active';"]
    data7 = ["-- Holidays for the table of the first versions.",
             insert("Holiday", {"id": 4, "title": "Sommerferien", "countryCode": "de", "regionCode": "BE",
                                "cancelsLessons": 1, "startsAt": "2014-07-09 00:00:00", "endsAt": "2014-08-22 00:00:00"})]
    data9 = ["-- Holidays for the table of the first versions.",
             insert("Holiday", {"id": 5, "title": "Herbstferien", "countryCode": "de", "regionCode": "BE",
                                "cancelsLessons": 1, "startsAt": "2014-10-20 00:00:00", "endsAt": "2014-11-01 00:00:00"})]

    # Preparations become to-do lists; the trip money becomes a checklist.
    data8 = ["-- Preparations become to-do lists of their lessons; the class trip gets a checklist."]
    de8 = ["-- German texts of the to-do lists and the checklist."]
    german = {"Copy the worksheets": "Arbeitsblätter kopieren", "Bring the geometry set": "Geodreieck mitbringen",
              "Book the projector": "Beamer reservieren"}
    entry_id = 0
    for list_id, (appointment, preparations) in enumerate(sorted(prep.items()), start=1):
        unchanged = f"SELECT 1 FROM Appointment WHERE id = {appointment} AND preparations = {q(preparations)}"
        data8.append(f"INSERT OR IGNORE INTO Checklist (id, courseFK, appointmentFK, title, dueDate, checklisttypeFK) "
                     f"SELECT {list_id}, NULL, {appointment}, 'Preparations', NULL, 'todo' WHERE EXISTS ({unchanged});")
        de8.append(f"UPDATE Checklist SET title = 'Vorbereitungen' WHERE id = {list_id} AND title = 'Preparations';")
        for line in preparations.split("\n"):
            entry_id += 1
            data8.append(f"INSERT OR IGNORE INTO ChecklistEntry (id, checklistFK, studentFK, remark, completed) "
                         f"SELECT {entry_id}, {list_id}, NULL, {q(line)}, 0 WHERE EXISTS ({unchanged});")
            de8.append(f"UPDATE ChecklistEntry SET remark = {q(german[line])} WHERE id = {entry_id} AND remark = {q(line)};")
        data8.append(f"UPDATE Appointment SET preparations = NULL WHERE id = {appointment} AND preparations = {q(preparations)};")
    trip = len(prep) + 1
    data8.append(f"INSERT OR IGNORE INTO Checklist (id, courseFK, appointmentFK, title, dueDate, checklisttypeFK) "
                 f"SELECT {trip}, 2, NULL, 'Money paid for class trip', '2016-01-01 09:00:00', 'checklist' "
                 f"WHERE EXISTS (SELECT 1 FROM Course WHERE id = 2 AND demoData = 1);")
    de8.append(f"UPDATE Checklist SET title = 'Geld für Klassenfahrt bezahlt' WHERE id = {trip} "
               f"AND title = 'Money paid for class trip';")
    for sid in range(1, 6):
        entry_id += 1
        data8.append(f"INSERT OR IGNORE INTO ChecklistEntry (id, checklistFK, studentFK, remark, completed) "
                     f"SELECT {entry_id}, {trip}, {sid}, NULL, {1 if sid % 2 else 0} "
                     f"WHERE EXISTS (SELECT 1 FROM Student WHERE id = {sid} AND demoData = 1);")
    assert len(prep) == 5, prep

    files = {"data_1": data1, "de_data_1": ["-- German texts of the demo rows."] + de1, "data_6": data6,
             "data_7": data7, "data_8": data8, "de_data_8": de8, "data_9": data9}
    for n in range(1, 20):
        for prefix in ("data_", "de_data_"):
            name = f"{prefix}{n}"
            with open(os.path.join(DATA, name), "w", encoding="utf-8", newline="\n") as f:
                if name in files:
                    f.write("\n".join(files[name]) + "\n")
                else:
                    f.write(NOTHING)


if __name__ == "__main__":
    build()
