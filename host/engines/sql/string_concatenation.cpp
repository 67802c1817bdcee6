/*
 * Rewrites a node tree from the inside out: each level is cut into additive chains, and '+'
 * becomes '||' where a chain joins text. ChainReader finds the chain and its operands as node
 * indexes, the KindOf functions judge the operands and call one another for brackets and calls,
 * and RewriteChain goes from left to right to choose the operators and rebuild the chain. Reading
 * and judging change nothing; the rebuilding moves nodes out, so a level is read only ahead of
 * what has been moved.
 */
#include "sql/string_concatenation.h"

#include <algorithm>
#include <optional>

#include "velta/abi/ascii_case.h"

namespace velta::sql {
namespace {

enum class ValueKind { Unknown, Text, Number };

// Words that cannot be an operand. Without them `SELECT -1` would be read as a column named SELECT
// minus 1.
constexpr std::string_view kNotOperands[] = {
    "SELECT", "FROM",   "WHERE", "AND",   "OR",     "NOT",    "AS",        "ON",     "JOIN",    "INNER",
    "LEFT",   "RIGHT",  "FULL",  "OUTER", "CROSS",  "WHEN",   "THEN",      "ELSE",   "END",     "BETWEEN",
    "IN",     "LIKE",   "IS",    "ORDER", "GROUP",  "BY",     "HAVING",    "UNION",  "ALL",     "DISTINCT",
    "SET",    "VALUES", "INTO",  "TOP",   "ESCAPE", "EXISTS", "INTERSECT", "EXCEPT", "COLLATE", "USING"};

// For the functions in this list and the next, the name alone settles the kind; the arguments are
// not looked at.
constexpr std::string_view kTextFunctions[] = {"SUBSTR",  "SUBSTRING", "LTRIM",     "RTRIM", "TRIM", "UPPER", "LOWER",
                                               "REPLACE", "CONCAT",    "REPLICATE", "SPACE", "STR",  "CHAR",  "NCHAR"};

constexpr std::string_view kNumberFunctions[] = {"COUNT", "SUM",     "AVG",       "YEAR",      "MONTH",
                                                 "DAY",   "LENGTH",  "LEN",       "ABS",       "ROUND",
                                                 "FLOOR", "CEILING", "ISNUMERIC", "CHARINDEX", "INSTR"};

// The match is exact, so the caller has to pass the word in upper case.
template <std::size_t N>
bool Contains(const std::string_view (&words)[N], std::string_view upper) {
    for (std::string_view word : words) {
        if (word == upper) return true;
    }
    return false;
}

// Only the leading letters count: `varchar(20)` is judged as VARCHAR. A type in neither list, such
// as a date, is Unknown.
ValueKind KindOfType(std::string_view typeText) {
    std::string name;
    for (char c : ascii::Upper(typeText)) {
        if (c < 'A' || c > 'Z') break;
        name += c;
    }
    if (name == "CHAR" || name == "VARCHAR" || name == "NCHAR" || name == "NVARCHAR" || name == "TEXT") {
        return ValueKind::Text;
    }
    for (std::string_view number :
         {"INT", "INTEGER", "BIGINT", "SMALLINT", "TINYINT", "NUMERIC", "DECIMAL", "FLOAT", "REAL", "MONEY", "BIT"}) {
        if (name == number) return ValueKind::Number;
    }
    return ValueKind::Unknown;
}

struct Range {
    std::size_t begin;
    std::size_t end;  // one past the last significant node
};

// An additive chain: operand (+|- operand)*, each operand a product of unary primaries.
struct Chain {
    std::vector<Range> operands;
    // One fewer than the operands: operators[k - 1] stands between operands[k - 1] and
    // operands[k].
    std::vector<std::size_t> operators;  // node index of each + or - between operands
};

// Reads chains in nodes[0, end).
class ChainReader {
public:
    ChainReader(const Nodes& nodes, std::size_t end) : nodes_(nodes), end_(end) {}

    // `begin` must be a significant node, since trivia is skipped only after an operand or
    // operator. Answers nullopt when no operand starts there.
    std::optional<Chain> Read(std::size_t begin) const {
        std::optional<std::size_t> end = Term(begin);
        if (!end) return std::nullopt;
        Chain chain{{{begin, *end}}, {}};
        for (;;) {
            const std::size_t op = Next(*end);
            if (op == end_ || !(IsSymbol(nodes_[op], "+") || IsSymbol(nodes_[op], "-"))) break;
            const std::size_t next = Next(op + 1);
            end = Term(next);
            // An operator with no readable operand after it stays outside the chain, which then
            // ends at the operand before.
            if (!end) break;
            chain.operands.push_back({next, *end});
            chain.operators.push_back(op);
        }
        return chain;
    }

    // The first node at or after i that is not trivia; end_ when none.
    std::size_t Next(std::size_t i) const {
        while (i < end_ && IsTrivia(nodes_[i])) ++i;
        // NameOrCall may ask from one past end_, when no dot was found; the result is still end_.
        return std::min(i, end_);
    }

private:
    // Answers one past the operand's last node, or nullopt. A bracketed group or a whole CASE is a
    // single node, so i + 1 covers it.
    std::optional<std::size_t> Primary(std::size_t i) const {
        if (i >= end_) return std::nullopt;
        const Node& node = nodes_[i];
        if (IsGroup(node, "(") || IsGroup(node, "CASE")) return i + 1;
        if (node.IsGroup()) return std::nullopt;
        switch (node.token.kind) {
            case TokenKind::String:
            case TokenKind::Number:
            case TokenKind::Parameter:
                return i + 1;
            case TokenKind::Word:
                if (Contains(kNotOperands, ascii::Upper(node.token.text))) return std::nullopt;
                [[fallthrough]];
            case TokenKind::QuotedName:
                return NameOrCall(i);
            default:
                return std::nullopt;
        }
    }

    // a.b.c or name(...)
    std::size_t NameOrCall(std::size_t i) const {
        // Unlike ReadName, this allows trivia around the dots and before the bracket: `dbo . f
        // (x)` is one call. The argument list ends the operand.
        std::size_t end = i + 1;
        for (;;) {
            const std::size_t dot = Next(end);
            const std::size_t part = Next(dot + 1);
            if (dot < end_ && IsSymbol(nodes_[dot], ".") && part < end_ && !nodes_[part].IsGroup() &&
                (nodes_[part].token.kind == TokenKind::Word || nodes_[part].token.kind == TokenKind::QuotedName)) {
                end = part + 1;
                continue;
            }
            if (dot < end_ && IsGroup(nodes_[dot], "(")) end = dot + 1;
            return end;
        }
    }

    // Signs become part of the operand, so `a - -b` has the operands a and -b, and KindOfOperand
    // sees the inner minus.
    std::optional<std::size_t> Unary(std::size_t i) const {
        while (i < end_ && (IsSymbol(nodes_[i], "-") || IsSymbol(nodes_[i], "+") || IsSymbol(nodes_[i], "~"))) {
            i = Next(i + 1);
        }
        return Primary(i);
    }

    // Products are gathered here because they bind tighter than '+': `'n' + b * 2` has two
    // operands, 'n' and `b * 2`. As in Read, an operator without a readable right side is left
    // out.
    std::optional<std::size_t> Term(std::size_t i) const {
        std::optional<std::size_t> end = Unary(i);
        while (end) {
            const std::size_t op = Next(*end);
            if (op == end_ || !(IsSymbol(nodes_[op], "*") || IsSymbol(nodes_[op], "/") || IsSymbol(nodes_[op], "%"))) {
                break;
            }
            const std::optional<std::size_t> next = Unary(Next(op + 1));
            if (!next) break;
            end = next;
        }
        return end;
    }

    // Held by reference: the nodes must outlive the reader.
    const Nodes& nodes_;
    std::size_t end_;
};

// Declared ahead because a call is judged by its arguments, which are expressions that may hold
// calls again.
ValueKind KindOfExpression(const Nodes& nodes, std::size_t begin, std::size_t end);

// One past the last node of the argument that starts at `begin`.
std::size_t ArgumentEnd(const Nodes& arguments, std::size_t begin) {
    while (begin < arguments.size() && !IsSymbol(arguments[begin], ",")) ++begin;
    return begin;
}

// For functions that return one of their arguments. ISNULL(name, '') is Text, as the unknown
// column does not count against it; COALESCE(a, 'x', 0) has both kinds and stays Unknown.
ValueKind CombinedKind(const Nodes& arguments) {
    bool text = false;
    bool number = false;
    // `<=` lets an empty list pass through once as an empty, Unknown argument; after the last
    // argument `begin` is size + 1 and the loop ends.
    for (std::size_t begin = 0; begin <= arguments.size();) {
        const std::size_t end = ArgumentEnd(arguments, begin);
        const ValueKind kind = KindOfExpression(arguments, begin, end);
        text = text || kind == ValueKind::Text;
        number = number || kind == ValueKind::Number;
        begin = end + 1;
    }
    if (text == number) return ValueKind::Unknown;
    return text ? ValueKind::Text : ValueKind::Number;
}

ValueKind KindOfCall(const Node& name, const Node& call) {
    const std::string upper = ascii::Upper(name.token.text);
    if (Contains(kTextFunctions, upper)) return ValueKind::Text;
    if (Contains(kNumberFunctions, upper)) return ValueKind::Number;
    if (upper == "IFNULL" || upper == "ISNULL" || upper == "COALESCE") return CombinedKind(call.children);
    // NULLIF returns its first argument or NULL, so the second has no say.
    if (upper == "NULLIF") return KindOfExpression(call.children, 0, ArgumentEnd(call.children, 0));
    if (upper == "CONVERT") {
        const std::string text = RenderTrimmed(call.children, 0, ArgumentEnd(call.children, 0));
        // The type may come bare or as a string literal. Dropping the opening quote is enough, as
        // KindOfType stops at the bracket or the closing quote.
        return KindOfType(text.size() > 1 && text.front() == '\'' ? text.substr(1) : text);
    }
    if (upper == "CAST") {
        const std::size_t as = FindWord(call.children, "AS");
        return as == call.children.size() ? ValueKind::Unknown
                                          : KindOfType(RenderTrimmed(call.children, as + 1, call.children.size()));
    }
    return ValueKind::Unknown;
}

// The range must hold a significant node; those from ChainReader do, since they start at one.
ValueKind KindOfOperand(const Nodes& nodes, Range range) {
    std::vector<const Node*> significant;
    for (std::size_t i = range.begin; i < range.end; ++i) {
        if (!IsTrivia(nodes[i])) significant.push_back(&nodes[i]);
    }
    const Node& first = *significant.front();
    if (significant.size() == 1) {
        if (IsGroup(first, "(")) return KindOfExpression(first.children, 0, first.children.size());
        if (first.IsGroup()) return ValueKind::Unknown;
        if (first.token.kind == TokenKind::String) return ValueKind::Text;
        if (first.token.kind == TokenKind::Number) return ValueKind::Number;
        return ValueKind::Unknown;
    }
    // Exactly a plain word and its bracket: a qualified call such as dbo.f(x) has more nodes and
    // is not looked up by name.
    if (significant.size() == 2 && first.token.kind == TokenKind::Word && IsGroup(*significant[1], "(")) {
        return KindOfCall(first, *significant[1]);
    }
    // Binary '-' already split the chain, so a '-' found here is a sign. A qualified name has none
    // of these symbols and stays Unknown.
    for (const Node* node : significant) {
        if (IsSymbol(*node, "*") || IsSymbol(*node, "/") || IsSymbol(*node, "%") || IsSymbol(*node, "-")) {
            return ValueKind::Number;
        }
    }
    return ValueKind::Unknown;
}

ValueKind KindOfExpression(const Nodes& nodes, std::size_t begin, std::size_t end) {
    const ChainReader reader(nodes, end);
    const std::size_t first = reader.Next(begin);
    // A subquery's result cannot be judged from its text.
    if (first == end || IsWord(nodes[first], "SELECT")) return ValueKind::Unknown;
    // Brackets and arguments were rewritten before the level around them, so `('a' + b)` arrives
    // here as `('a' || b)` and makes a '+' after it concatenate too.
    for (std::size_t i = first; i < end; ++i) {
        if (IsSymbol(nodes[i], "||")) return ValueKind::Text;
    }
    const std::optional<Chain> chain = reader.Read(first);
    // The chain must cover the whole range; with a comparison or a comma left over, the kind is
    // Unknown.
    if (!chain || reader.Next(chain->operands.back().end) != end) return ValueKind::Unknown;
    // A '+' still present at this point adds, so more than one operand means Number.
    return chain->operands.size() > 1 ? ValueKind::Number : KindOfOperand(nodes, chain->operands.front());
}

// The chain with each concatenating '+' as '||', bracketed where SQLite's precedence (|| above
// every other operator) would otherwise regroup it, its nodes moved out of `nodes`; nullopt,
// with `nodes` untouched, when every '+' adds.
std::optional<Nodes> RewriteChain(Nodes& nodes, const Chain& chain) {
    std::vector<bool> concatenates;
    ValueKind kind = KindOfOperand(nodes, chain.operands.front());
    for (std::size_t k = 1; k < chain.operands.size(); ++k) {
        const ValueKind right = KindOfOperand(nodes, chain.operands[k]);
        const bool concat = IsSymbol(nodes[chain.operators[k - 1]], "+") &&
                            (kind == ValueKind::Text || right == ValueKind::Text) && kind != ValueKind::Number &&
                            right != ValueKind::Number;
        concatenates.push_back(concat);
        // The kind carries over to the next step, and once a step adds, all later ones add too. In
        // `'a' + b - c + d` the first step concatenates and leaves Text, '-' makes it Number, and
        // the last '+' adds. Likewise `a + b + 'x'` adds throughout if a and b are columns.
        kind = concat ? ValueKind::Text : ValueKind::Number;
    }
    // Decided before the first move, since the caller still needs the nodes when nothing changes.
    // A chain of one operand has no operators and ends here as well.
    if (std::ranges::find(concatenates, true) == concatenates.end()) return std::nullopt;

    const Range& head = chain.operands.front();
    Nodes out;
    MoveRange(out, nodes, head.begin, head.end);
    bool needsBrackets = !IsSimpleOperand(out);
    for (std::size_t k = 1; k < chain.operands.size(); ++k) {
        const std::size_t op = chain.operators[k - 1];
        const Range& operand = chain.operands[k];
        if (!concatenates[k - 1]) {
            // From the end of the previous operand, so that the operator and the trivia around it
            // come along.
            MoveRange(out, nodes, chain.operands[k - 1].end, operand.end);
            needsBrackets = true;
            continue;
        }
        if (needsBrackets) out = {MakeParenthesised(std::move(out))};
        // The trivia on both sides of the '+' is moved separately; only the operator itself is
        // replaced.
        MoveRange(out, nodes, chain.operands[k - 1].end, op);
        out.push_back(MakeToken(TokenKind::Symbol, "||"));
        MoveRange(out, nodes, op + 1, operand.begin);
        Nodes right;
        MoveRange(right, nodes, operand.begin, operand.end);
        for (Node& node : AsOperand(std::move(right))) out.push_back(std::move(node));
        // What stands in `out` is now a row of '||', which groups from the left and can take
        // another '||' without brackets.
        needsBrackets = false;
    }
    return out;
}

}  // namespace

void RewriteStringConcatenation(Nodes& nodes) {
    // Children first: KindOfExpression recognises bracketed text by the '||' this leaves in it.
    for (Node& node : nodes) {
        if (node.IsGroup()) RewriteStringConcatenation(node.children);
    }
    const ChainReader reader(nodes, nodes.size());
    Nodes out;
    for (std::size_t i = 0; i < nodes.size();) {
        // A node that starts no operand, such as a keyword, comma or comparison, is passed on
        // alone and reading resumes after it. `x = a + 'b'` gives the chain x, then '=', then the
        // chain `a + 'b'`.
        const std::optional<Chain> chain = IsTrivia(nodes[i]) ? std::nullopt : reader.Read(i);
        if (!chain) {
            out.push_back(std::move(nodes[i++]));
            continue;
        }
        const std::size_t end = chain->operands.back().end;
        if (std::optional<Nodes> rewritten = RewriteChain(nodes, *chain)) {
            MoveRange(out, *rewritten, 0, rewritten->size());
        } else {
            MoveRange(out, nodes, i, end);
        }
        i = end;
    }
    // The reader refers to `nodes`, so the result is collected aside and put in place only after
    // the last read.
    nodes = std::move(out);
}

}  // namespace velta::sql
