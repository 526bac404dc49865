#pragma once

#include "utils/TextProcess/Expression.h"

#include <string>

namespace VaskelUnified::TextProcessUtil {

/// The texts of the expressions that recognise links, with the capture groups that are read.
struct LinkPatterns {
    std::string emailPattern;      ///< 1 quote, 2 web scheme, 3 prefix up to a colon, 4 address.
    std::string urlPattern;        ///< 1 quote, 2 address, 3 its host form, 4 that form's scheme, 5 trailer.
    std::string phoneProtPattern;  ///< After "tel:", 1 an e-mail or web address, or 3 a number.
    std::string phoneNoProtPattern;  ///< 1 quote, 2 number.
    std::string callPattern;
    std::string imPattern;
    std::string uncPattern;  ///< 1 quote, 2 a bare path, or 3 a path between angle brackets.
};

LinkPatterns assembleLinkPatterns();

/// Those expressions, compiled.
struct LinkExpressions {
    LinkExpressions(const LinkPatterns& patterns, WorkLimit limit, WorkLimit urlLimit);

    /// The set that the process shares: compiled on first use, never destroyed.
    static const LinkExpressions& getInstance();

    Expression emailExpression;
    Expression urlExpression;
    Expression phoneProtExpression;
    Expression phoneNoProtExpression;
    Expression callExpression;
    Expression imExpression;
    Expression uncExpression;
};

}  // namespace VaskelUnified::TextProcessUtil
