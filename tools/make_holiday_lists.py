#!/usr/bin/python3
"""Builds the two embedded holiday lists from the collected school and public holidays.

Input: CSV lines "country,region,title,first_day,last_day" (dd.MM.yyyy, last day inclusive),
no header, UTF-8.

Output (both UTF-8 with a byte-order mark, no header, comma-separated, no quoting):
  holidays.csv   periods starting up to 2017: "country,region,title,first,end"
                 with an exclusive end (the day after the last day)
  holidays2.csv  later periods: "country,region1|region2|...,title,first[,last]" with an inclusive
                 last day, written only when the period lasts more than one day; regions of one
                 country that share title and dates share one line

Usage: make_holiday_lists.py SOURCE.csv OUTPUT_DIR
"""
import csv
import datetime
import os
import sys

FIRST_LIST_LAST_YEAR = 2017
COUNTRY_ORDER = {"de": 0, "at": 1, "ch": 2}


def parse_day(text):
    return datetime.datetime.strptime(text, "%d.%m.%Y").date()


def day_text(day):
    return day.strftime("%d.%m.%Y")


def main(source, out_dir):
    with open(source, encoding="utf-8-sig", newline="") as f:
        rows = [r for r in csv.reader(f) if r]
    first, later = [], {}
    for row in rows:
        if len(row) != 5 or any("," in field or "|" in field for field in row):
            raise SystemExit(f"malformed line: {row}")
        country, region, title, start_text, last_text = row
        start, last = parse_day(start_text), parse_day(last_text)
        if last < start:
            raise SystemExit(f"last day before first day: {row}")
        if start.year <= FIRST_LIST_LAST_YEAR:
            first.append((country, region, title, start, last + datetime.timedelta(days=1)))
        else:
            later.setdefault((country, title, start, last), []).append(region)

    with open(os.path.join(out_dir, "holidays.csv"), "w", encoding="utf-8-sig", newline="") as f:
        for country, region, title, start, end in first:
            f.write(f"{country},{region},{title},{day_text(start)},{day_text(end)}\n")

    ordered = sorted(later.items(), key=lambda item: (COUNTRY_ORDER.get(item[0][0], 9), item[0][2], item[0][1]))
    with open(os.path.join(out_dir, "holidays2.csv"), "w", encoding="utf-8-sig", newline="") as f:
        for (country, title, start, last), regions in ordered:
            line = f"{country},{'|'.join(regions)},{title},{day_text(start)}"
            if last != start:
                line += f",{day_text(last)}"
            f.write(line + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    main(sys.argv[1], sys.argv[2])
