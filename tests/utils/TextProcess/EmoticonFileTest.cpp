/*
 * Checks how emoticon definitions read from XML files turn into images in message text. The
 * fixture keeps a directory of its own, write() puts a definition file there and returns its path,
 * and read() passes a list of paths to the processor. What was taken in shows through
 * pipeline->replaceEmoticons(), whose result is compared with the markup that image() builds.
 * Reading comes before the first replacement in each test.
 */
#include "RichTextFixture.h"

#include <filesystem>
#include <fstream>

namespace VaskelUnified::Testing {
namespace {

namespace fs = std::filesystem;

class EmoticonFiles : public RichTextFixture {
protected:
    EmoticonFiles() {
        processor->setStaticEmoticonTemplate("");
        fs::create_directories(folder);
    }
    ~EmoticonFiles() override { fs::remove_all(folder); }

    std::string write(const std::string& name, const std::string& content) const {
        const fs::path path = folder / name;
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before the path is handed out.
        std::ofstream(path) << content;
        return path.string();
    }

    void read(std::vector<std::string> paths) const {
        processor->readEmoticonFiles(std::make_shared<const std::vector<std::string>>(std::move(paths)));
    }

    // Key and name go in as they are, so a caller passes them already escaped, as with "Cat &amp;
    // co". The width is 22 because the messages here have a word beside the emoticon.
    std::string image(std::string_view key, std::string_view name, std::string_view file,
                      std::string_view extra = "") const {
        return R"~(<img class="emoticonStatic" title=")~" + std::string(key) + R"~(" name=")~" +
               std::string(name) + R"~(" alt=")~" + std::string(key) + R"~(" src=")~" +
               (folder / file).string() + R"~(" width="22" height="22" draggable="false")~" +
               std::string(extra) + "/>";
    }

    // Set before the constructor's body runs, which creates the directory. The process id keeps
    // test programs that run side by side apart.
    const fs::path folder = fs::temp_directory_path() / ("halvane-emoticons-" + std::to_string(::getpid()));
};

TEST_F(EmoticonFiles, EveryKeyOfAnEmoticonGetsItsImageTextAndClickHandler) {
    // A key given twice in one file takes the later entry, so "(cat)" shows cat2.png. "(dog)" has
    // no order and "(cow)" is no emoticon element, so both stay text. The missing file does not
    // spoil the one before it.
    read({write("set.xml", R"~(<?xml version="1.0"?>
        <emoticons>
          <emoticon defaultKey="(phone)" image="phone.png" text="Call" order="1" clickToCall="true" hidden="true">
            <alt>(call)</alt><alt>(ring)</alt><alt/>
          </emoticon>
          <emoticon defaultKey="(cat)" image="cat.png" text="Cat" order="2"/>
          <emoticon defaultKey="(cat)" image="cat2.png" text="Cat &amp; co" order="3"/>
          <emoticon defaultKey="(dog)" image="dog.png" text="Dog"/>
          <other defaultKey="(cow)" image="cow.png" text="Cow" order="4"/>
        </emoticons>)~"),
          (folder / "missing.xml").string()});
    // The leading space matters, for image() puts this text directly behind the last attribute.
    const std::string click = R"~( onmousedown="window.CallCppFunction('StartCall',findTableRowId(this))")~";
    for (const auto& [input, expected] : std::initializer_list<Case>{
             {"a (phone)", "a " + image("(phone)", "Call", "phone.png", click)},
             {"a (call) (ring)", "a " + image("(call)", "Call", "phone.png", click) + " " +
                                     image("(ring)", "Call", "phone.png", click)},
             {"a (cat)", "a " + image("(cat)", "Cat &amp; co", "cat2.png")},
             {"a (dog) (cow)", "a (dog) (cow)"}}) {
        EXPECT_EQ(pipeline->replaceEmoticons(input), expected);
    }
}

TEST_F(EmoticonFiles, AFileThatIsNotAPlainDocumentYieldsNothing) {
    const std::string emoticon = R"~(<emoticon defaultKey="(x)" image="x.png" text="X" order="1"/>)~";
    read({write("comment.xml", "<!-- set --><e>" + emoticon + "</e>"), write("broken.xml", "<e>" + emoticon),
          write("empty.xml", "")});
    EXPECT_EQ(pipeline->replaceEmoticons("a (x)"), "a (x)");
}

TEST_F(EmoticonFiles, ALaterFileWinsUnlessTheKeyIsAlreadyKnown) {
    const auto definition = [](const std::string& key, const std::string& file) {
        return R"~(<emoticon defaultKey=")~" + key + R"~(" image=")~" + file + R"~(" text="T" order="1"/>)~";
    };
    read(
        {write("first.xml", "<e>" + definition("(a)", "first.png") + definition("(b)", "first.png") + "</e>"),
         write("second.xml", "<e>" + definition("(a)", "second.png") + "</e>")});
    // A second call does not replace a key from an earlier one: "(b)" keeps first.png, while
    // within the first call "(a)" went to second.png.
    read({write("third.xml", "<e>" + definition("(b)", "third.png") + "</e>")});
    EXPECT_EQ(pipeline->replaceEmoticons("x (a) (b)"),
              "x " + image("(a)", "T", "second.png") + " " + image("(b)", "T", "first.png"));
}

}  // namespace
}  // namespace VaskelUnified::Testing
