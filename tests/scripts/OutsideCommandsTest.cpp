// The outside commands that the tests, the benchmarks and the scripts start
// are listed once, in scripts/outside-commands, and scripts/setup installs
// their packages. A fresh machine has only what that installs, so a command
// that is used but not listed, or listed but not installed, fails a test run
// there; these tests name it here first.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// The build must define TUMBRA_SOURCE_DIR as a string literal. The list and the scanned folders
// are found below it, and the places reported in failures are given relative to it.
const fs::path kSource = TUMBRA_SOURCE_DIR;

// The second and third word of a line in scripts/outside-commands; the first word, the command, is
// the key of the map that holds these.
struct Listed
{
    std::string package;
    // Empty when the line has only two words. EveryListedCommandIsInstalled looks for ungrouped
    // commands alone, while a grouped one still counts as listed for the scan.
    std::string group;
};

// A file that cannot be opened gives an empty string rather than an error, so a caller that needs
// content has to check for it, as the size check on the list does.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The list; a command listed twice is named in twice.
std::map<std::string, Listed> listedCommands(std::vector<std::string>* twice = nullptr)
{
    std::map<std::string, Listed> listed;
    std::istringstream lines(readFile(kSource / "scripts" / "outside-commands"));
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream words(line);
        std::string command;
        Listed entry;
        // The extraction fails on a blank line, which also keeps command[0] from being read on an
        // empty string.
        if (!(words >> command) || command[0] == '#')
            continue;
        words >> entry.package >> entry.group;
        // emplace keeps the entry that came first, so a repeated command changes nothing in the
        // map and is only noted in twice.
        if (!listed.emplace(command, entry).second && twice != nullptr)
            twice->push_back(command);
    }
    return listed;
}

// A directory usually passes access with X_OK too, hence the check for a regular file. The
// error_code overload turns a missing path into false instead of an exception.
bool isExecutableFile(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

bool onPath(const std::string& command)
{
    // getenv returns null when PATH is unset, and a string must not be built from null; the empty
    // text then yields no folders and the answer is false.
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && isExecutableFile(fs::path(folder) / command))
            return true;
    return false;
}

// A program of the base system by that name, whatever PATH this run has.
bool isSystemProgram(const std::string& name)
{
    // cppCommands asks this to tell a program's name from any other lower-case string literal, so
    // its answer must not change with the PATH of the test run.
    for (const char* folder : { "/usr/bin", "/bin", "/usr/sbin", "/sbin", "/usr/local/bin" })
        if (isExecutableFile(fs::path(folder) / name))
            return true;
    return false;
}

// One start of a command, with its place as "file:line" for the failure message. The same command
// gives one entry for each place it is used.
struct Use
{
    std::string command;
    std::string where;
};

// The commands a shell script starts by name: the first word of every simple
// command, looking through the wrappers that start another command (env,
// timeout, exec, xvfb-run, dbus-run-session, sh -c '…'). Names held in
// variables and paths are the script's own business and are not counted.
class ShellCommands
{
public:
    ShellCommands(std::string text, std::string file) : m_text(std::move(text)), m_file(std::move(file)) {}

    // The commands started by name, with the functions the script defines
    // left in: a function may be defined in a fixture another script sources.
    std::vector<Use> scan()
    {
        // Tokens, uses and functions are only ever added to, so an object is good for one scan; a
        // second call would find everything twice.
        tokenize();
        parse(0, m_tokens.size());
        return m_uses;
    }

    // Filled by scan(), so it is empty until that has run. The caller takes these names out of the
    // uses.
    const std::set<std::string>& functions() const { return m_functions; }

private:
    enum class Kind
    {
        word,
        separator, // ; ;; & && | || newline
        open,      // ( $( `
        close,     // ) `
        brace      // { }
    };

    struct Token
    {
        Kind kind;
        std::string text;
        int line;
        // The words of a single-quoted string, kept for sh -c.
        bool singleQuoted = false;
    };

    void push(Kind kind, std::string text, bool singleQuoted = false)
    {
        m_tokens.push_back({ kind, std::move(text), m_line, singleQuoted });
    }

    // Called before an operator is pushed, so the word in front of it keeps its place in the
    // order. An empty word gives no token, and the quote mark is reset for the next word either
    // way.
    void flushWord(std::string& word, bool& singleQuoted)
    {
        if (!word.empty())
            push(Kind::word, word, singleQuoted);
        word.clear();
        singleQuoted = false;
    }

    void tokenize()
    {
        std::string word;
        bool singleQuoted = false;
        // A '(' is stacked for each open parenthesis as well, so in "$(dirname "$0")/x" the text
        // inside the parentheses is read by the unquoted rules, and the outer string goes on after
        // the closing one.
        std::vector<char> quotes; // '"' while inside a double-quoted string
        std::vector<std::string> heredocs;
        const auto& s = m_text;
        for (std::size_t i = 0; i < s.size(); ++i)
        {
            const char c = s[i];
            const char next = i + 1 < s.size() ? s[i + 1] : '\0';
            const bool inDouble = !quotes.empty() && quotes.back() == '"';
            if (c == '\n')
                ++m_line;
            // This comes before the quoting rules, so an escaped quote neither opens nor ends a
            // string. A backslash before a newline joins the two lines: it adds nothing to the
            // word and pushes no separator.
            if (c == '\\')
            {
                if (next == '\n')
                    ++m_line;
                else
                    word += next;
                ++i;
                continue;
            }
            if (inDouble)
            {
                if (c == '"')
                    quotes.pop_back();
                else if (c == '$' && next == '(' && (i + 2 >= s.size() || s[i + 2] != '('))
                {
                    // The $ stands in for the value of the substitution: x="$(head …)" leaves a
                    // word that still reads as an assignment, and a substitution standing alone
                    // still takes up the place of a word.
                    word += "$";
                    flushWord(word, singleQuoted);
                    push(Kind::open, "$(");
                    quotes.push_back('(');
                    ++i;
                }
                else
                    word += c;
                continue;
            }
            if (c == '\'')
            {
                const auto end = s.find('\'', i + 1);
                const auto inner = s.substr(i + 1, end - i - 1);
                // The loop jumps over the quoted text, so its newlines have to be counted here.
                m_line += static_cast<int>(std::count(inner.begin(), inner.end(), '\n'));
                // Only a word that begins with the quote is marked; startsCommand needs the mark
                // to know that the word after -c is a script it can read as it stands.
                if (word.empty())
                    singleQuoted = true;
                word += inner;
                i = end == std::string::npos ? s.size() : end;
                continue;
            }
            if (c == '"')
            {
                // The opening quote stays in the word. It keeps "" from vanishing as an empty
                // word, and it lets record() pass over a quoted name such as
                // "$root/scripts/build".
                word += "\"";
                quotes.push_back('"');
                continue;
            }
            // A # inside a word, as in a#b or $#, is an ordinary character. The skip stops in
            // front of the newline, which must still end the command.
            if (c == '#' && word.empty())
            {
                while (i + 1 < s.size() && s[i + 1] != '\n')
                    ++i;
                continue;
            }
            if (c == '$' && (next == '{' || (next == '(' && i + 2 < s.size() && s[i + 2] == '(')))
            {
                // ${…} and $((…)) are parts of a word.
                const char open = next == '{' ? '{' : '(';
                const char close = next == '{' ? '}' : ')';
                int depth = 0;
                // Starting on the opening bracket makes the depth 1 at once. For $((1+2)) it runs
                // 1, 2, 1, 0, so the word ends at the last parenthesis and no operator inside
                // splits it.
                std::size_t j = i + 1;
                for (; j < s.size(); ++j)
                {
                    depth += s[j] == open ? 1 : s[j] == close ? -1 : 0;
                    if (depth == 0)
                        break;
                }
                word += s.substr(i, j - i + 1);
                i = j;
                continue;
            }
            if (c == '$' && next == '(')
            {
                word += "$";
                flushWord(word, singleQuoted);
                push(Kind::open, "$(");
                quotes.push_back('(');
                ++i;
                continue;
            }
            // The word so far ends in =, as in views=(gallery main chain). Taking the whole list
            // into that word lets isAssignment match it, where a plain parenthesis would open a
            // level and make gallery a command.
            if (c == '(' && !word.empty() && word.back() == '=')
            {
                // An array assignment: its words are values.
                std::size_t end = i;
                for (int depth = 0; end < s.size(); ++end)
                {
                    depth += s[end] == '(' ? 1 : s[end] == ')' ? -1 : 0;
                    if (depth == 0)
                        break;
                }
                const auto inner = s.substr(i, end - i + 1);
                m_line += static_cast<int>(std::count(inner.begin(), inner.end(), '\n'));
                word += inner;
                i = end == std::string::npos ? s.size() : end;
                continue;
            }
            if (c == '<' && next == '<' && i + 2 < s.size() && s[i + 2] != '<')
            {
                // A here-document: its body is text, skipped at the end of
                // the line.
                std::size_t j = i + 2;
                if (j < s.size() && s[j] == '-')
                    ++j;
                while (j < s.size() && s[j] == ' ')
                    ++j;
                std::string delimiter;
                for (; j < s.size() && !std::isspace(static_cast<unsigned char>(s[j])); ++j)
                    if (s[j] != '\'' && s[j] != '"')
                        delimiter += s[j];
                // A line may open several here-documents; their bodies follow in this order, and
                // quotes around a delimiter are already dropped, so <<'EOF' waits for EOF.
                heredocs.push_back(delimiter);
                // The loop steps on to the character just after the delimiter. That may be the
                // newline, which has to be seen since it starts the skipping of the bodies.
                i = j - 1;
                continue;
            }
            if (c == '\n' && !heredocs.empty())
            {
                flushWord(word, singleQuoted);
                push(Kind::separator, "\n");
                for (const auto& delimiter : heredocs)
                {
                    // i is the newline in front of the body, at first the one ending the command
                    // line and later the one ending the previous delimiter's line, so each body is
                    // looked for right after the last.
                    std::size_t lineStart = i + 1;
                    while (lineStart < s.size())
                    {
                        auto lineEnd = s.find('\n', lineStart);
                        if (lineEnd == std::string::npos)
                            lineEnd = s.size();
                        ++m_line;
                        auto text = s.substr(lineStart, lineEnd - lineStart);
                        // Leading tabs are dropped before the comparison, as <<- allows an
                        // indented delimiter.
                        text.erase(0, text.find_first_not_of('\t'));
                        lineStart = lineEnd + 1;
                        if (text == delimiter)
                            break;
                    }
                    i = lineStart - 1;
                }
                heredocs.clear();
                continue;
            }
            if (std::isspace(static_cast<unsigned char>(c)))
            {
                flushWord(word, singleQuoted);
                if (c == '\n')
                    push(Kind::separator, "\n");
                continue;
            }
            // In 2>&1 the & follows a > and belongs to the redirection. Taken as a separator it
            // would end the command and put the 1 where a command is expected.
            const bool redirection = (c == '&' && (next == '>' || (!word.empty() && (word.back() == '>' || word.back() == '<'))))
                || ((c == '>' || c == '<') && next == '(');
            if (redirection)
            {
                word += c;
                continue;
            }
            if (c == ';' || c == '&' || c == '|')
            {
                flushWord(word, singleQuoted);
                std::string op(1, c);
                // A doubled operator must become a single token: parse() knows the end of a case
                // branch by the text ";;", and two single ones would not match it.
                if (next == c)
                {
                    op += next;
                    ++i;
                }
                push(Kind::separator, op);
                continue;
            }
            if (c == '(')
            {
                flushWord(word, singleQuoted);
                push(Kind::open, "(");
                quotes.push_back('(');
                continue;
            }
            if (c == ')')
            {
                flushWord(word, singleQuoted);
                push(Kind::close, ")");
                // The parenthesis that ends a case pattern, as in key), has no opening one, so
                // there may be nothing to take off the stack.
                if (!quotes.empty() && quotes.back() == '(')
                    quotes.pop_back();
                continue;
            }
            // A brace groups commands only when it stands alone as a word; in {a,b} or file{1,2}
            // it is part of the word.
            if ((c == '{' || c == '}') && word.empty() && (next == ' ' || next == '\n' || next == ';' || next == '\0'))
            {
                push(Kind::brace, std::string(1, c));
                continue;
            }
            word += c;
        }
        // The text may end without a newline, as the script of a sh -c often does, and its last
        // word would be lost.
        flushWord(word, singleQuoted);
    }

    static bool isAssignment(const std::string& word)
    {
        // The subscript and the + cover a[1]=x and a+=x. In the extended grammar a dot matches a
        // newline too, which an array spread over several lines needs.
        static const std::regex assignment("^[A-Za-z_][A-Za-z0-9_]*(\\[[^]]*])?\\+?=.*", std::regex::extended);
        return std::regex_match(word, assignment);
    }

    // These come with the shell and need no package. As command is one of them, "command -v clang"
    // counts neither itself nor clang. A builtin that is absent here would be reported as an
    // unlisted command.
    static bool isBuiltin(const std::string& word)
    {
        static const std::set<std::string> builtins {
            "cd", "echo", "printf", "read", "exit", "return", "set", "shift", "export", "local", "trap", "wait",
            "kill", "test", "[", "[[", "true", "false", ":", "eval", "source", ".", "unset", "declare", "break",
            "continue", "type", "hash", "ulimit", "umask", "getopts", "let", "mapfile", "readarray", "pushd",
            "popd", "alias", "shopt", "pwd", "command", "readonly", "typeset"
        };
        return builtins.count(word) != 0;
    }

    // Words at a command's start that are not the command.
    static bool isKeyword(const std::string& word)
    {
        // After each of these a command is still to come, so parse() passes them without leaving
        // the command position: in "if ! sox" the word sox is the one taken.
        static const std::set<std::string> keywords { "if", "then", "else", "elif", "do", "while", "until", "!", "time" };
        return keywords.count(word) != 0;
    }

    void record(const Token& token)
    {
        const auto& name = token.text;
        // Values of variables, quoted words, paths, options and numbers are no names to look up in
        // the list.
        if (name.empty() || name[0] == '$' || name[0] == '"' || name.find('/') != std::string::npos
            || name[0] == '-' || std::isdigit(static_cast<unsigned char>(name[0])))
            return;
        m_uses.push_back({ name, m_file + ":" + std::to_string(token.line) });
    }

    // The index of the command that a wrapper at i starts, or end when the
    // wrapper starts none by name.
    std::size_t wrapped(std::size_t i, std::size_t end) const
    {
        const auto& name = m_tokens[i].text;
        // Checks the bound before the token, so the loops below may step past the end.
        const auto isWord = [&](std::size_t k) { return k < end && m_tokens[k].kind == Kind::word; };
        std::size_t k = i + 1;
        if (name == "env")
        {
            // In "env -u LANG A=1 timeout 5 ffmpeg" the -u takes LANG with it, A=1 is passed as an
            // assignment, and the index returned is that of timeout.
            while (isWord(k) && (m_tokens[k].text[0] == '-' || isAssignment(m_tokens[k].text)))
                k += m_tokens[k].text == "-u" ? 2 : 1;
            return k;
        }
        if (name == "timeout")
        {
            while (isWord(k) && m_tokens[k].text[0] == '-')
                k += m_tokens[k].text == "-s" || m_tokens[k].text == "-k" ? 2 : 1;
            // The word after the options is the duration, so in "timeout 5 ffmpeg" the command is
            // one further on. The result may lie beyond end, which the caller checks.
            return k + 1;
        }
        if (name == "exec")
            return k;
        if (name == "xvfb-run")
        {
            // The two-character options with one of these letters have their value in the next
            // word; any other option is a single word.
            while (isWord(k) && m_tokens[k].text[0] == '-')
                k += m_tokens[k].text.size() == 2 && std::string("snefwp").find(m_tokens[k].text[1]) != std::string::npos
                         ? 2
                         : 1;
            return k;
        }
        if (name == "dbus-run-session")
        {
            while (isWord(k) && m_tokens[k].text != "--")
                ++k;
            return k + 1;
        }
        // Not a wrapper: end tells the caller that there is nothing more to look at.
        return end;
    }

    // Where the parse stands within one level of nesting: a $(…) or (…)
    // starts a level of its own.
    struct Level
    {
        // The next plain word is a command. True at first, because a script and a substitution
        // both begin with one.
        bool atCommand = true;
        // From the "in" or ";;" of a case to the parenthesis that ends the pattern; words and
        // separators there start nothing.
        bool inPattern = false;
        // From "for" or "select" to "do" or the separator that ends the head: the variable and the
        // values are no commands.
        bool inFor = false;
        // Between "case" and its "in", where the words are the value being matched.
        bool inCaseSubject = false;
    };

    void parse(std::size_t begin, std::size_t end)
    {
        // The first level is the script itself and is never removed, so levels.back() is valid
        // throughout.
        std::vector<Level> levels(1);
        for (std::size_t i = begin; i < end; ++i)
        {
            const auto& token = m_tokens[i];
            auto& level = levels.back();
            if (token.kind == Kind::close)
            {
                // Asked first, since the parenthesis of a pattern closes no level; popping here
                // would drop the state of the case statement around it.
                if (level.inPattern)
                {
                    // A case pattern's end: its commands follow.
                    level.inPattern = false;
                    level.atCommand = true;
                }
                else if (levels.size() > 1)
                {
                    levels.pop_back();
                    // Read anew from the vector, as level referred to the element just removed.
                    // What follows the parenthesis is an argument or the rest of a word, as /ran
                    // is in "$(dirname x)/ran", and not a command.
                    levels.back().atCommand = false;
                }
                continue;
            }
            if (token.kind == Kind::open)
            {
                // Growing the vector can invalidate level, so nothing may use it after this.
                levels.emplace_back();
                continue;
            }
            if (token.kind != Kind::word)
            {
                // After ";;" comes either another pattern or esac. Until the pattern ends,
                // separators are ignored, so in "a | b) sox" the pipe does not make b a command.
                if (token.text == ";;")
                    level.inPattern = true;
                else if (!level.inPattern)
                {
                    if (token.kind == Kind::separator || token.text == "{")
                        level.atCommand = true;
                    if (token.kind == Kind::separator && token.text != "|" && token.text != "||" && token.text != "&&")
                        level.inFor = false;
                }
                continue;
            }
            const auto& word = token.text;
            if (level.inPattern)
            {
                // The last branch ended with ";;", so esac turns up where a pattern was expected.
                if (word == "esac")
                {
                    level.inPattern = false;
                    level.atCommand = false;
                }
                continue;
            }
            if (level.inCaseSubject)
            {
                if (word == "in")
                {
                    level.inCaseSubject = false;
                    level.inPattern = true;
                }
                continue;
            }
            if (level.inFor)
            {
                if (word == "do")
                {
                    level.inFor = false;
                    level.atCommand = true;
                }
                continue;
            }
            // An assignment or keyword leaves atCommand set, so in "A=1 sox" the word sox is still
            // seen as the command.
            if (!level.atCommand || isAssignment(word) || isKeyword(word))
                continue;
            level.atCommand = false;
            if (word == "case")
                level.inCaseSubject = true;
            else if (word == "for" || word == "select")
                level.inFor = true;
            else if (word == "exec")
                level.atCommand = true;
            else if (i + 2 < end && m_tokens[i + 1].kind == Kind::open && m_tokens[i + 1].text == "("
                     && m_tokens[i + 2].kind == Kind::close)
            {
                // "fail() {" arrives as a word, an opening and a closing parenthesis. Both are
                // skipped so that they open no level; the brace after them then makes the body's
                // first word a command.
                m_functions.insert(word);
                i += 2;
            }
            else if (word != "fi" && word != "done" && word != "esac" && word != "function" && !isBuiltin(word))
                startsCommand(i, end, level);
        }
    }

    // The word at i is a command: it is recorded, and a wrapper's own command
    // after it is looked at next.
    void startsCommand(std::size_t& i, std::size_t end, Level& level)
    {
        const auto& word = m_tokens[i].text;
        // The wrapper is a program too and needs its own entry in the list, so "timeout 5 ffmpeg"
        // gives both timeout and ffmpeg.
        record(m_tokens[i]);
        if ((word == "sh" || word == "bash") && i + 2 < end && m_tokens[i + 1].text == "-c"
            && m_tokens[i + 2].singleQuoted)
        {
            ShellCommands inner(m_tokens[i + 2].text, m_file);
            inner.m_line = m_tokens[i + 2].line;
            for (auto& use : inner.scan())
                m_uses.push_back(use);
            // Functions defined inside the quoted script must reach the caller as well, or their
            // calls would be taken for outside commands.
            m_functions.insert(inner.m_functions.begin(), inner.m_functions.end());
            // i now stands on the quoted script and the loop steps past it. atCommand is false, so
            // words after the script are its arguments.
            i += 2;
            return;
        }
        const auto k = wrapped(i, end);
        if (k < end && m_tokens[k].kind == Kind::word)
        {
            // The loop's own increment then lands on the wrapped command, which goes through
            // parse() like any other. That is how env, timeout and ffmpeg in one line are each
            // recorded.
            i = k - 1;
            level.atCommand = true;
        }
    }

    std::string m_text;
    std::string m_file;
    int m_line = 1;
    std::vector<Token> m_tokens;
    std::vector<Use> m_uses;
    std::set<std::string> m_functions;
};

// The commands a C++ test or benchmark spells out for a child process: a
// string literal that is a command line with options naming a program of the
// system ("sox -n …"), and in a file that starts processes itself, a name
// opening an argument list ({ "flac", … }).
std::vector<Use> cppCommands(const std::string& text, const std::string& file)
{
    // Group 1 is the bracket before the literal, group 2 the name and group 3 the options. "sox -n
    // x" fills 2 and 3, while { "flac", fills 1 and 2.
    static const std::regex literal("([({][[:space:]]*)?\"([a-z][a-z0-9_.+-]*)( -[^\"]*)?\"", std::regex::extended);
    static const std::regex spawns("ChildProcess|std::system\\(|execvp?\\(|posix_spawnp?\\(|popen\\(",
                                   std::regex::extended);
    // A bare name after a bracket is common in code that starts nothing, so it counts only in a
    // file that mentions one of the calls above.
    const bool startsProcesses = std::regex_search(text, spawns);
    std::vector<Use> uses;
    int line = 1;
    std::size_t counted = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it)
    {
        const auto& match = *it;
        const bool opensList = match[1].matched;
        const bool commandLine = match[3].matched;
        const auto name = match[2].str();
        if (!(commandLine || (opensList && startsProcesses)) || !isSystemProgram(name))
            continue;
        const auto at = static_cast<std::size_t>(match.position(0));
        // Only the text since the last counted match is searched for newlines, so line grows along
        // with the matches and a long file is not read again for each.
        line += static_cast<int>(std::count(text.begin() + static_cast<long>(counted), text.begin() + static_cast<long>(at), '\n'));
        counted = at;
        uses.push_back({ name, file + ":" + std::to_string(line) });
    }
    return uses;
}

// A script by its first line, or a fixture that scripts source by its name.
bool isShellScript(const fs::path& path)
{
    if (path.extension() == ".sh")
        return true;
    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    // Finds sh, bash and "env bash" alike. An unreadable or empty file gives an empty first line
    // and is no script.
    return first.rfind("#!", 0) == 0 && (first.find("sh") != std::string::npos);
}

// Every command the sources start by name, less the functions any script
// defines (groups call the functions of the fixture they source).
std::vector<Use> commandsStarted()
{
    std::vector<Use> uses;
    std::set<std::string> functions;
    // The iterator throws when a folder does not exist, so each of these must be there or the test
    // fails instead of scanning less.
    for (const char* folder : { "tests", "bench", "fuzz", "scripts" })
        for (const auto& entry : fs::recursive_directory_iterator(kSource / folder))
        {
            const auto& path = entry.path();
            const auto relative = fs::relative(path, kSource).string();
            // The installer runs what must be there before anything is
            // installed; seeds and found inputs are data.
            if (!entry.is_regular_file() || relative == "scripts/setup" || relative.find("/corpus/") != std::string::npos
                || relative.find("/reproducers/") != std::string::npos)
                continue;
            const auto extension = path.extension().string();
            std::vector<Use> found;
            if (extension == ".cpp" || extension == ".h")
                found = cppCommands(readFile(path), relative);
            else if (isShellScript(path))
            {
                ShellCommands script(readFile(path), relative);
                found = script.scan();
                functions.insert(script.functions().begin(), script.functions().end());
            }
            uses.insert(uses.end(), found.begin(), found.end());
        }
    // Done only after the last file: the walk has no fixed order, so a script may be read before
    // the fixture whose function it calls.
    uses.erase(std::remove_if(uses.begin(), uses.end(), [&](const Use& use) { return functions.count(use.command) != 0; }),
               uses.end());
    return uses;
}

TEST(OutsideCommands, EveryListedCommandIsInstalled)
{
    std::vector<std::string> twice;
    const auto listed = listedCommands(&twice);
    // An unreadable list comes back empty; without this stop the loop below would have nothing to
    // check and the test would pass.
    ASSERT_GT(listed.size(), 20u) << "scripts/outside-commands was not read";
    EXPECT_TRUE(twice.empty()) << "listed more than once: " << testing::PrintToString(twice);
    for (const auto& [command, entry] : listed)
    {
        if (!entry.group.empty())
            continue;
        EXPECT_TRUE(onPath(command)) << "\"" << command << "\" is missing: scripts/setup installs it with the package "
                                         << entry.package;
    }
}

TEST(OutsideCommands, TheTestsBenchmarksAndScriptsStartOnlyListedCommands)
{
    const auto listed = listedCommands();
    std::set<std::string> seen;
    for (const auto& use : commandsStarted())
    {
        seen.insert(use.command);
        // EXPECT goes on after a failure, so one run names every unlisted use and not just the
        // first.
        EXPECT_TRUE(listed.count(use.command) == 1)
            << use.where << " starts \"" << use.command << "\", which scripts/outside-commands does not list";
    }
    // The scan itself works: it finds commands of both kinds of source.
    for (const char* known : { "jackd", "xdotool", "Xvfb", "flac", "sox", "openbox" })
        EXPECT_EQ(seen.count(known), 1u) << "the scan did not find \"" << known << "\"";
}

// The scanner on the shapes the scripts use, so a change to it that stops
// seeing commands shows here rather than as a silently passing scan.
TEST(OutsideCommands, TheShellScanSeesThroughWrappersAndPastValues)
{
    // Beside the commands to be found, the script holds words that must not be: array values, case
    // patterns, arguments such as the x in "sox -n x", the body of a here-document, a path and the
    // operand of "command -v".
    const std::string script = "#!/usr/bin/env bash\n"
                               "fail() { echo \"$*\"; exit 1; }\n"
                               "views=(gallery main\n  chain)\n"
                               "x=$(head -n1 \"$f\" | tr -d x)\n"
                               "case \"$mode\" in\n  key) xdotool key a ;;\n  a | b) sox -n x ;;\nesac\n"
                               "env -u LANG A=1 timeout 5 ffmpeg -i x 2>&1 && fail done\n"
                               "for n in $(seq 1 3); do sleep 0.1; done\n"
                               "exec dbus-run-session -- sh -c '\n  grep -q x y\n' arg\n"
                               "cat <<EOF\nnot a command here\nEOF\n"
                               "\"$root/scripts/build\"; command -v clang\n";
    ShellCommands scanned(script, "script");
    std::set<std::string> found;
    // scan() runs before the first functions() call, which the filter relies on: fail is called in
    // the script and must drop out as its own function.
    for (const auto& use : scanned.scan())
        if (scanned.functions().count(use.command) == 0)
            found.insert(use.command);
    EXPECT_EQ(found, (std::set<std::string> { "head", "tr", "xdotool", "sox", "env", "timeout", "ffmpeg", "seq",
                                              "sleep", "dbus-run-session", "sh", "grep", "cat" }));
}
} // namespace
