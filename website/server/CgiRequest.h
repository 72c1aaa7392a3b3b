// One CGI/1.1 request as the web server hands it over: environment variables and the body.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

/// The request's variables, parameters and cookies.
class CCgiRequest {
public:
    /// A request made of the given CGI variables (tests build them by hand).
    explicit CCgiRequest(std::map<std::string, std::string> variables)
        : m_variables(std::move(variables)) {}

    /// The variables of this process.
    static CCgiRequest FromEnvironment();

    /// A CGI variable, empty when it is not set.
    std::string Variable(const std::string& name) const;

    /// The request header `name` (such as "X-AuthEmail"), read from HTTP_ + its name in upper
    /// case with "-" turned into "_"; empty when absent.
    std::string Header(const std::string& name) const;

    /// CONTENT_LENGTH, when the web server gave one.
    std::optional<uint64_t> ContentLength() const;

    /// Reads a posted form (application/x-www-form-urlencoded, at most 64 KiB) from `body`, so
    /// that Parameter sees its fields beside those of the query string.
    void ReadForm(int body);

    /// A URL-decoded parameter from the query string or the posted form (the form wins); empty
    /// when absent.
    std::string Parameter(const std::string& name) const;

    /// A URL-decoded field of the posted form only (never the query string); empty when absent.
    std::string FormField(const std::string& name) const;

    /// A percent-decoded cookie value from HTTP_COOKIE; empty when absent.
    std::string Cookie(const std::string& name) const;

private:
    void ReadQuery() const;
    static void AddParameters(const std::string& text, std::map<std::string, std::string>& into);

    std::map<std::string, std::string> m_variables;
    // Filled on first use, from const accessors too.
    mutable std::map<std::string, std::string> m_query;
    mutable bool m_queryRead = false;
    std::map<std::string, std::string> m_form;
};
