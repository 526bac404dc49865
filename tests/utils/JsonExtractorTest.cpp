/*
 * Pins down how the JsonExtractUtilities functions read members of a JSON object: the value must
 * have exactly the asked type, an output is written only on success, and only an absent member is
 * logged. LogCapture collects the log, so that silence can be checked as well as messages. The
 * array readers add to the list they are given instead of replacing it.
 */
#include <gmock/gmock.h>

#include "support/LogCapture.h"
#include "utils/Json.h"
#include "utils/JsonExtractor.h"

namespace VaskelUnified {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Fields = JsonExtractUtilities::TextMap;

Json parse(const char* text) {
    json_error_t error;
    Json document(json_loads(text, JSON_ALLOW_NUL, &error));
    EXPECT_NE(document, nullptr) << error.text;
    return document;
}

enum class Read { String, Integer, Bool };

// Reads one member and writes what came out as text, starting from an output that shows whether the
// read touched it.
std::pair<bool, std::string> read(Read kind, const json_t* object, const std::string& key) {
    switch (kind) {
    case Read::String: {
        std::string out = "untouched";
        return {JsonExtractUtilities::getString(object, key, out), out};
    }
    case Read::Integer: {
        // 99 occurs in no document here, so seeing it afterwards means that the read wrote
        // nothing.
        std::int64_t out = 99;
        const bool found = JsonExtractUtilities::getInteger(object, key, out);
        return {found, std::to_string(out)};
    }
    case Read::Bool: {
        // Starts as true so that reading a false shows as a change.
        bool out = true;
        const bool found = JsonExtractUtilities::getBool(object, key, out);
        return {found, out ? "true" : "false"};
    }
    }
    // Reached by no enumerator; it gives the function a value on every path.
    return {};
}

TEST(JsonExtractor, AReadTakesOnlyItsOwnTypeAndLogsOnlyAMissingKey) {
    // 2.0 and 1e2 are reals in jansson, whole as they are, and so no integers. The text with a NUL
    // in it comes out cut at that NUL, as a. Yes differs from yes only in case and counts as
    // missing.
    const Json object = parse(R"({"number": 1, "real": 2.0, "exponent": 1e2, "negative": -3,
        "text": "café", "zero": "a\u0000b", "empty": "", "yes": true, "no": false, "none": null})");
    const struct {
        Read kind;
        std::string key;
        bool found;
        std::string out;
        bool logged;
    } cases[] = {
        {Read::String, "text", true, "café", false},
        {Read::String, "zero", true, "a", false},
        {Read::String, "empty", true, "", false},
        {Read::String, "number", false, "untouched", false},
        {Read::String, "missing", false, "untouched", true},
        {Read::Integer, "negative", true, "-3", false},
        {Read::Integer, "real", false, "99", false},
        {Read::Integer, "exponent", false, "99", false},
        {Read::Integer, "text", false, "99", false},
        {Read::Bool, "no", true, "false", false},
        {Read::Bool, "yes", true, "true", false},
        {Read::Bool, "none", false, "true", false},
        {Read::Bool, "number", false, "true", false},
        {Read::Bool, "Yes", false, "true", true},
    };
    for (const auto& row : cases) {
        // A capture for each row starts empty, so no message carries over from the row before.
        const Testing::LogCapture log;
        EXPECT_EQ(read(row.kind, object.get(), row.key), std::pair(row.found, row.out)) << row.key;
        if (row.logged) {
            EXPECT_THAT(log.messages(VaskelLogLevel::Error),
                        ElementsAre("Cannot extract value for key:" + row.key));
        } else {
            EXPECT_THAT(log.messages(), IsEmpty()) << row.key;
        }
    }
}

TEST(JsonExtractor, AMissingKeyIsLoggedAsAnErrorOfTheFieldTest) {
    const Json array = parse("[1]");
    const Testing::LogCapture log;

    // No object at all and a value that is no object are both treated as a missing key.
    EXPECT_FALSE(JsonExtractUtilities::hasValidField(nullptr, "a"));
    EXPECT_FALSE(JsonExtractUtilities::hasValidField(array.get(), "b"));

    const auto records = log.records();
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0].level, VaskelLogLevel::Error);
    EXPECT_EQ(records[0].function, "VaskelUnified::JsonExtractUtilities::hasValidField");
    EXPECT_EQ(records[0].sourcePath, "src/utils/JsonExtractor.cpp");
    EXPECT_EQ(records[0].message, "Cannot extract value for key:a");
    EXPECT_EQ(records[1].message, "Cannot extract value for key:b");
}

TEST(JsonExtractor, AnyValueIsAFieldAndIsHandedOutUncopied) {
    const Json object = parse(R"({"none": null, "list": [1]})");
    const json_t* out = nullptr;

    EXPECT_TRUE(JsonExtractUtilities::hasValidField(object.get(), "none"));
    EXPECT_TRUE(JsonExtractUtilities::getObject(object.get(), "none", out));
    EXPECT_TRUE(json_is_null(out));
    EXPECT_TRUE(JsonExtractUtilities::getObject(object.get(), "list", out));
    // Same address: the output points into the document and is valid only while object lives.
    EXPECT_EQ(out, json_object_get(object.get(), "list"));
    EXPECT_FALSE(JsonExtractUtilities::getObject(object.get(), "other", out));
    // The failed read left the earlier pointer in place.
    EXPECT_EQ(out, json_object_get(object.get(), "list"));
}

TEST(JsonExtractor, AStringArrayAppendsItsStringsOnly) {
    const Json object = parse(R"({"mixed": ["x", 5, null, "y"], "empty": [], "text": "x"})");
    std::vector<std::string> out{"before"};

    EXPECT_TRUE(JsonExtractUtilities::getStringArray(object.get(), "mixed", out));
    // An empty array counts as read, unlike in getObjectArray with an empty list.
    EXPECT_TRUE(JsonExtractUtilities::getStringArray(object.get(), "empty", out));
    EXPECT_FALSE(JsonExtractUtilities::getStringArray(object.get(), "text", out));
    EXPECT_FALSE(JsonExtractUtilities::getStringArray(object.get(), "missing", out));
    EXPECT_THAT(out, ElementsAre("before", "x", "y"));
}

TEST(JsonExtractor, AnObjectArrayKeepsTheNonEmptyStringsOfTheAskedFields) {
    const Json object = parse(R"({"people": [{"id": "1", "other": "o"}, {"name": ""}, 7,
        {"id": 2, "name": "Ann"}], "nobody": [{"id": ""}], "empty": [], "text": "x"})");
    const std::vector<std::string> keys{"id", "name"};
    const Testing::LogCapture log;
    std::vector<Fields> out;

    EXPECT_TRUE(JsonExtractUtilities::getObjectArray(object.get(), "people", keys, out));
    // The first person lacks name; the second lacks id and has an empty name, which drops it
    // altogether. The 7 has neither key, and the last has an id of the wrong type, which is
    // skipped without a message. That makes four messages and two entries.
    EXPECT_THAT(out, ElementsAre(Fields{{"id", "1"}}, Fields{{"name", "Ann"}}));
    // Checked before the calls below, which log to the same capture.
    EXPECT_THAT(log.messages(VaskelLogLevel::Error),
                ElementsAre("Cannot extract value for key:name", "Cannot extract value for key:id",
                            "Cannot extract value for key:id", "Cannot extract value for key:name"));

    std::vector<Fields> none;
    // False because nothing was added to an empty list: the id is present but empty.
    EXPECT_FALSE(JsonExtractUtilities::getObjectArray(object.get(), "nobody", keys, none));
    EXPECT_FALSE(JsonExtractUtilities::getObjectArray(object.get(), "empty", keys, none));
    EXPECT_FALSE(JsonExtractUtilities::getObjectArray(object.get(), "text", keys, none));
    EXPECT_THAT(none, IsEmpty());

    // The answer counts what the list held before.
    EXPECT_TRUE(JsonExtractUtilities::getObjectArray(object.get(), "empty", keys, out));
    EXPECT_EQ(out.size(), 2U);
}

}  // namespace
}  // namespace VaskelUnified
