/*
 * Runs two kinds of SQL statement, ALTER TABLE with ADD and CREATE INDEX with ON, on a database's
 * tables. Tokenize splits the text, Parser reads the tokens from left to right into an
 * SqlStatement, and ApplySql opens the table named there and changes it. The whole statement is
 * parsed before a table is opened, so a malformed one changes nothing. Text outside this small
 * grammar ends in Unsupported, which throws an Error built from the whole statement.
 */
#include "paradox/local_sql.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "base/ascii.h"
#include "base/message_text.h"
#include "paradox/messages.h"
#include "paradox/table_name.h"

namespace travesa::paradox {
namespace {

// The flag keeps a name in double quotes apart from a keyword or punctuation mark with the same
// text; the quotes themselves are not stored.
struct Token {
  std::string text;
  bool quoted = false;
};

bool IsPunctuation(char c) { return c == '(' || c == ')' || c == ','; }
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

[[noreturn]] void Unsupported(const std::string& statement) {
  throw Error(base::WithName(messages::kUnsupportedStatement, statement));
}

// Words (runs of anything but blanks and punctuation), double-quoted names
// and the punctuation characters.
std::vector<Token> Tokenize(const std::string& statement) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < statement.size()) {
    const char c = statement[i];
    if (IsSpace(c)) {
      ++i;
    } else if (IsPunctuation(c)) {
      tokens.push_back(Token{std::string(1, c)});
      ++i;
    } else if (c == '"') {
      // There is no escape for a quote inside a name: the next quote ends it, so "a""b" gives two
      // tokens, a and b. An unclosed quote refuses the statement.
      const std::size_t end = statement.find('"', i + 1);
      if (end == std::string::npos) Unsupported(statement);
      tokens.push_back(Token{statement.substr(i + 1, end - i - 1), true});
      i = end + 1;
    } else {
      // A word stops at a quote too, but a dot or semicolon stays in it: CHAR(10) gives four
      // tokens, while DATE; is one and matches no type.
      std::size_t end = i;
      while (end < statement.size() && !IsSpace(statement[end]) && !IsPunctuation(statement[end]) &&
             statement[end] != '"')
        ++end;
      tokens.push_back(Token{statement.substr(i, end - i)});
      i = end;
    }
  }
  return tokens;
}

// Holds a reference to the statement for its error messages, so the string must outlive the
// parser. The position only moves forward, and the token list stays unchanged after construction,
// which keeps the references Take returns valid.
class Parser {
 public:
  explicit Parser(const std::string& statement) : statement_(statement), tokens_(Tokenize(statement)) {}

  SqlStatement Statement() {
    SqlStatement result;
    if (Accept("ALTER")) {
      Expect("TABLE");
      AddColumnsStatement alter;
      alter.table = TableName();
      do {
        // Each further column repeats the keyword, as in ALTER TABLE t ADD a DATE, ADD b CHAR(10).
        Expect("ADD");
        FieldDef column;
        column.name = Identifier();
        ColumnType(column);
        alter.columns.push_back(std::move(column));
      } while (Accept(","));
      result = std::move(alter);
    } else if (Accept("CREATE")) {
      Expect("INDEX");
      CreateIndexStatement create;
      create.index = Identifier();
      Expect("ON");
      create.table = TableName();
      Expect("(");
      do create.columns.push_back(Identifier());
      while (Accept(","));
      Expect(")");
      result = std::move(create);
    } else {
      Unsupported(statement_);
    }
    // Tokens left over refuse the statement, so a closing semicolon or a second statement is not
    // silently ignored.
    if (next_ != tokens_.size()) Unsupported(statement_);
    return result;
  }

 private:
  const Token* Peek() const { return next_ < tokens_.size() ? &tokens_[next_] : nullptr; }

  // Consumes the token only on a match, so callers can try one word after another. A quoted token
  // never matches: "ADD" in quotes is a name, not the keyword.
  bool Accept(const char* word) {
    const Token* token = Peek();
    if (token == nullptr || token->quoted || !base::EqualsIgnoringAsciiCase(token->text, word)) return false;
    ++next_;
    return true;
  }
  void Expect(const char* word) {
    if (!Accept(word)) Unsupported(statement_);
  }
  const Token& Take() {
    if (Peek() == nullptr) Unsupported(statement_);
    return tokens_[next_++];
  }

  // Column and index names: a letter or underscore, then letters, digits
  // and underscores.
  std::string Identifier() {
    const Token& token = Take();
    const std::string& name = token.text;
    const bool valid =
        !token.quoted && !name.empty() &&
        (std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_') &&
        std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    if (!valid) Unsupported(statement_);
    return name;
  }

  std::string TableName() {
    const Token& token = Take();
    const std::string& name = token.text;
    // Only a bare punctuation mark is caught here; the same character in quotes goes on to
    // CheckTableName.
    if (!token.quoted && name.size() == 1 && IsPunctuation(name[0])) Unsupported(statement_);
    // Statement text never becomes a path outside the folder: besides the
    // engine's own checks, any ".." is refused.
    if (name.find("..") != std::string::npos) throw Error(base::WithName(messages::kBadTableName, name));
    CheckTableName(name);
    return name;
  }

  void ColumnType(FieldDef& column) {
    static const std::pair<const char*, FieldType> kTypes[] = {
        {"MONEY", FieldType::Currency},  {"TIMESTAMP", FieldType::DateTime}, {"FLOAT", FieldType::Float},
        {"INTEGER", FieldType::Integer}, {"SMALLINT", FieldType::Smallint},  {"DATE", FieldType::Date},
        {"BOOLEAN", FieldType::Boolean},
    };
    for (const auto& [word, type] : kTypes) {
      if (Accept(word)) {
        column.type = type;
        return;
      }
    }
    Expect("CHAR");
    Expect("(");
    const std::string& digits = Take().text;
    int size = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
    // The whole token must be a number: 10x parses as 10 but leaves end before the x, and is
    // refused. The size must lie in 1 to 255.
    if (error != std::errc{} || end != digits.data() + digits.size() || size < 1 || size > 255)
      Unsupported(statement_);
    Expect(")");
    column.type = FieldType::String;
    column.size = size;
  }

  const std::string& statement_;
  std::vector<Token> tokens_;
  std::size_t next_ = 0;
};

// The table's own spelling of a column named in a statement.
std::string ColumnOf(const Table& table, const std::string& name) {
  const int position = table.FieldIndex(name);
  if (position < 0) throw Error(base::WithNames(messages::kNoSuchColumn, {table.Name(), name}));
  return table.Fields()[static_cast<std::size_t>(position)].name;
}

// Runs a parsed statement on the tables of an open database. Column names
// are matched without regard to case; an unknown column, and a column or
// index that already exists, is an Error.
SqlChange ApplySql(Database& database, const SqlStatement& statement) {
  SqlChange change;
  if (const auto* alter = std::get_if<AddColumnsStatement>(&statement)) {
    Table& table = database.OpenTable(alter->table);
    table.AddFields(alter->columns);
    change.table = table.Name();
    for (const FieldDef& column : alter->columns) change.added_columns.push_back(column.name);
    return change;
  }
  const auto& create = std::get<CreateIndexStatement>(statement);
  Table& table = database.OpenTable(create.table);
  IndexDef index;
  index.name = create.index;
  // Each name is resolved before AddIndex runs, so an unknown column throws with no index added,
  // and the index takes the table's spelling.
  for (const std::string& column : create.columns) index.fields.push_back(ColumnOf(table, column));
  table.AddIndex(index);
  change.table = table.Name();
  change.added_index = index.name;
  return change;
}

}  // namespace

SqlStatement ParseSql(const std::string& statement) { return Parser(statement).Statement(); }

SqlChange ExecSQL(const std::filesystem::path& folder, const std::string& statement) {
  const SqlStatement parsed = ParseSql(statement);
  Database database;
  database.Open(folder);
  SqlChange change = ApplySql(database, parsed);
  database.Close();
  return change;
}

// The database stays open afterwards; closing it is left to the caller.
SqlChange ExecSQL(Database& database, const std::string& statement) {
  return ApplySql(database, ParseSql(statement));
}

}  // namespace travesa::paradox
