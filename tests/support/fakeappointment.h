#pragma once

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <memory>
#include <vector>

namespace vellora::test {

// A calendar item as the week calendar reads it: a QObject with begin, end, text and colour.
class FakeAppointment : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QDateTime begin MEMBER m_begin NOTIFY beginChanged)
    Q_PROPERTY(QDateTime end MEMBER m_end NOTIFY endChanged)
    Q_PROPERTY(QString text MEMBER m_text NOTIFY textChanged)
    Q_PROPERTY(QColor color MEMBER m_color NOTIFY colorChanged)

public:
    FakeAppointment(QDateTime begin, QDateTime end, QString text = {})
        : m_begin(std::move(begin))
        , m_end(std::move(end))
        , m_text(std::move(text))
    {}

    void Move(const QDateTime& begin, const QDateTime& end)
    {
        setProperty("begin", begin);
        setProperty("end", end);
    }

signals:
    void beginChanged();
    void endChanged();
    void textChanged();
    void colorChanged();

private:
    QDateTime m_begin;
    QDateTime m_end;
    QString m_text;
    QColor m_color;
};

// A busy school week from Monday 4 March 2024: count items over five days between 07:00 and 17:00,
// half an hour to two hours long, so that many overlap. The same count always gives the same week.
std::vector<std::unique_ptr<FakeAppointment>> BusyWeek(int count);

// The items as the calendar takes them: a list of objects.
QVariantList AsList(const std::vector<std::unique_ptr<FakeAppointment>>& items);

} // namespace vellora::test
