// The block tree of a settings file: braces, names, keys and comments wherever they stand on a
// line, blocks read on one line written back as read, and damaged text read as far as it goes.
#include "document/ota_file.h"
#include "document/ota_tree.h"
#include "support/ota_fixture.h"
#include "support/program_test.h"

#include <gtest/gtest.h>

namespace {

// The tree as a short text: a line as "'text'", a block as "name{...}" ("{...}" without a name),
// "+" before what stood on the line of what came before it.
std::string shape(const ota::KeptBlock& block)
{
    std::string out;
    for (const ota::KeptEntry& entry : block.entries) {
        if (!out.empty())
            out += ' ';
        if (entry.sameLine)
            out += '+';
        if (entry.block)
            out += entry.block->name.value_or("") + "{" + shape(*entry.block) + "}";
        else
            out += "'" + entry.line + "'";
    }
    return out;
}

// The tree written at depth 0, each top-level entry on a line of its own.
std::string written(const ota::KeptBlock& tree)
{
    ota::TextWriter out;
    for (const ota::KeptEntry& entry : tree.entries)
        out.entry(entry, 0);
    return out.text();
}

} // namespace

using OtaTree = ProgramTest;

TEST_F(OtaTree, TokensWhereverTheyStandOnALine)
{
    const struct
    {
        const char* name;
        std::string text;
        std::string shape;
    } cases[] = {
        { "a block on one line", "\t[unit0] { Unitname=ARMCOM; XPos=200; }",
            "unit0{+' Unitname=ARMCOM;' +' XPos=200;'}" },
        { "no blanks between", "[a]{x=1;y=2;}", "a{+'x=1;' +'y=2;'}" },
        { "nested on one line", "[a]{[b]{}}", "a{+b{}}" },
        { "a key line as it stands", "\tmissionname=Foo;", "'\tmissionname=Foo;'" },
        { "a blank after the last semicolon stays the value's", "missionname=Foo; ",
            "'missionname=Foo; '" },
        { "text after a semicolon that is no key stays the value's", "brief=b; x}",
            "'brief=b; x}'" },
        { "a comment after a key", "x=1; // note", "'x=1;' +' // note'" },
        { "a comment line with braces and keys", "\t// {[x]} a=1;", "'\t// {[x]} a=1;'" },
        { "a brace after a value closes the block", "[a]\n{\nInitialMission=w 10,o 0 2;\t\t}\nb=2;",
            "a{'InitialMission=w 10,o 0 2;'} 'b=2;'" },
        { "a block opened after a value and closed later", "x=1; {\ny=2;\n}", "'x=1;' {'y=2;'}" },
        { "a key right after a name opens its block", "[Schema 0]\nType=Easy;\n}",
            "Schema 0{'Type=Easy;'}" },
        { "a name without its bracket names the block", "[special3\n{\n}", "special3{}" },
        { "other text and blank lines", "junk\n\n  \n[a] { x=1; } more",
            "'junk' '' '  ' a{+' x=1;'} +' more'" },
        { "a closing brace too many", "}\n[a]\n{\n}\n}", "a{}" },
        { "a block cut short", "[a]\n{\n[b] { x=1;", "a{b{+' x=1;'}}" },
        { "any line end", "[a]\r{\r\nx=1;\n}\r", "a{'x=1;'}" },
        // What followed a token that is not written where it stood begins a line of its own.
        { "after a name that names nothing", "a=1;\n[]-", "'a=1;' '-'" },
        { "after a closing brace too many", "x=1;\n} y", "'x=1;' ' y'" },
        { "a block on one line broken by such a name", "[a] { x=1; [b] junk }",
            "a{+' x=1;' ' junk '}" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ota::KeptBlock tree = ota::readTree(c.text);
        EXPECT_EQ(shape(tree), c.shape);
        // Written and read again, the tree is the same, though the entries the helper writes on
        // lines of their own no longer share one.
        auto lines = [](std::string text) {
            std::erase(text, '+');
            return text;
        };
        EXPECT_EQ(lines(shape(ota::readTree(written(tree)))), lines(shape(tree))) << written(tree);
    }
}

TEST_F(OtaTree, BlocksReadOnOneLineAreWrittenAsRead)
{
    for (const std::string line : { "\t\t\t[special9] { specialwhat=Beacon; XPos=5; ZPos=6; }",
             "[extra] { x=1; y=2; }  ", "[a]{[b]{ c=1; }}", "\t\t[units]{}", "{ x=1; }",
             // In a block of the writer's layout, what shares a line keeps it.
             "[x]\r\n\t{\r\n[a] { x=1; } [b] {y=2;} // two\r\nz=3; w=4;\r\n\t}" }) {
        const ota::KeptBlock tree = ota::readTree(line + "\r\n");
        EXPECT_EQ(written(tree), line + "\r\n");
    }
}

TEST_F(OtaTree, TruncatedAndCorruptedTextIsReadAsFarAsItGoes)
{
    // The game's mission layout with blocks on one line: cut at every byte, and with bytes
    // turned into braces, brackets, line ends and semicolons.
    std::string whole = fixture::campaignText();
    whole.insert(whole.find("\t\t[units]"),
        "\t\t[extra] { x=1; [inner] { y=2; } }\r\n\t\t[special9] {specialwhat=Beacon;}\r\n");
    auto readAndWrite = [](const std::string& text) {
        ota::Settings settings;
        ota::StartPositions x {}, z {};
        ota::OtherKeys kept;
        ota::readText(text, settings, x, z, &kept);
        return std::pair(ota::writeText(settings, x, z, &kept), settings);
    };
    auto check = [&](const std::string& text, const std::string& what) {
        const auto [first, settings] = readAndWrite(text);
        const auto [second, again] = readAndWrite(first);
        EXPECT_EQ(second, first) << what;
        // What was read is what was written, but for the ";" a value cannot hold.
        for (int i = 1; i <= ota::SettingCount; ++i) {
            if (i != ota::SizeIndex) {
                EXPECT_EQ(again[size_t(i)], ota::lineSafe(settings[size_t(i)]))
                    << what << ", setting " << i;
            }
        }
    };
    for (size_t cut = 0; cut <= whole.size(); cut += 3)
        check(whole.substr(0, cut), "cut at " + std::to_string(cut));
    const char damage[] = { '{', '}', '[', ']', ';', '\r', '\n', '=', '\0' };
    for (size_t at = 0; at < whole.size(); at += 5) {
        std::string damaged = whole;
        damaged[at] = damage[at % sizeof(damage)];
        check(damaged, "byte " + std::to_string(at) + " damaged");
    }
}

TEST_F(OtaTree, WhatALostNameLeavesAndFeaturesInAStartBlockReadBackAsWritten)
{
    auto readAndWrite = [](const std::string& text) {
        ota::Settings settings;
        ota::StartPositions x {}, z {};
        ota::OtherKeys kept;
        ota::readText(text, settings, x, z, &kept);
        return std::tuple(ota::writeText(settings, x, z, &kept), x[2], z[2]);
    };
    const struct
    {
        const char* name;
        std::string text;
        // A line the first save holds.
        std::string line;
    } cases[] = {
        { "text after a name that names nothing", "[extra]\n{\nx=1;\n[] junk\n}", " junk\r\n" },
        { "text after a stray closing brace", "x=1;\n} y\n[GlobalHeader]\n{\n}", " y\r\n" },
        { "a block on one line broken by such a name", "[extra] { x=1; [b] junk }",
            "\t{ x=1;\r\n junk \r\n" },
        { "a feature's name after a start's positions given z first",
            "[GlobalHeader]\n{\n[Schema 0]\n{\n[specials]\n{\n[special1]\n{\n"
            "specialwhat=StartPos2;\nZPos=4;\nXPos=3;\nfeaturename=Rock;\n}\n}\n}\n}",
            "ZPos=4;\r\nfeaturename=Rock;\r\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [first, x, z] = readAndWrite(c.text);
        const auto [second, x2, z2] = readAndWrite(first);
        EXPECT_EQ(second, first);
        EXPECT_NE(first.find(c.line), std::string::npos) << first;
        EXPECT_EQ(std::pair(x2, z2), std::pair(x, z));
    }
    EXPECT_EQ(std::get<1>(readAndWrite(cases[3].text)), 3);
}
