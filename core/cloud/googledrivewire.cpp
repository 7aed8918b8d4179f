/*
 * Turns the request structures into JSON bytes: each ToJson overload writes its members through a
 * JsonWriter into a local string, which Bytes then copies. The overloads with a title share
 * WriteParents, while FileMetadata writes its parents in a different shape.
 */
#include "googledrivewire.h"

#include "common/jsonwriter.h"

namespace vellora {

namespace {

// Writes key and value, so it must be called inside an open object. Parents "a" and "b" give
// "parents":[{"id":"a"},{"id":"b"}]; an absent list gives null, an empty one [].
void WriteParents(JsonWriter& writer, const std::optional<std::vector<GoogleDriveParent>>& parents)
{
    writer.Key("parents");
    if (!parents) {
        writer.Null();
        return;
    }
    writer.BeginArray();
    for (const GoogleDriveParent& parent : *parents) {
        writer.BeginObject();
        writer.Key("id");
        writer.String(parent.Id);
        writer.EndObject();
    }
    writer.EndArray();
}

QByteArray Bytes(const std::string& out)
{
    // Copies by length, so the result outlives the local string and does not depend on a
    // terminating zero.
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

} // namespace

QByteArray ToJson(const GoogleDriveFolderMetadata& value)
{
    std::string out;
    JsonWriter writer(out);
    writer.BeginObject();
    writer.Key("title");
    writer.String(value.Title);
    writer.Key("mimeType");
    writer.String(value.MimeType);
    WriteParents(writer, value.Parents);
    writer.EndObject();
    return Bytes(out);
}

QByteArray ToJson(const GoogleDriveFileMetadata& value)
{
    std::string out;
    JsonWriter writer(out);
    writer.BeginObject();
    writer.Key("title");
    writer.String(value.Title);
    WriteParents(writer, value.Parents);
    writer.EndObject();
    return Bytes(out);
}

QByteArray ToJson(const FileMetadata& value)
{
    std::string out;
    JsonWriter writer(out);
    writer.BeginObject();
    writer.Key("name");
    writer.String(value.name);
    writer.Key("parents");
    if (value.parents) {
        writer.BeginArray();
        // Parents are bare strings here, as in ["appDataFolder"], not the objects that
        // WriteParents produces.
        for (const QString& parent : *value.parents) {
            writer.String(parent);
        }
        writer.EndArray();
    } else {
        writer.Null();
    }
    writer.EndObject();
    return Bytes(out);
}

QByteArray ToJson(const JsonElementId& value)
{
    std::string out;
    JsonWriter writer(out);
    writer.BeginObject();
    writer.Key("id");
    writer.String(value.id);
    writer.EndObject();
    return Bytes(out);
}

} // namespace vellora
