#pragma once
// The messages a user can get from the formula compiler and from the run
// time, put together as the program puts them: a compiler message alone, a
// run-time error of an array or a built-in as a head and a detail (the
// built-in's own name in the head), the other run-time errors alone. The
// reference's message table shows each of them with names and numbers
// filled in.
#include <cstdint>
#include <string>
#include <vector>

namespace reference {

// One message as the program can show it.
struct MessageForm {
    std::string pattern;              // the whole text, as a regular expression
    std::vector<std::uint32_t> texts; // the ids of the texts it is made of
};

// Every message, in the program's order: the compiler's, then the run time's.
const std::vector<MessageForm>& ProgramMessages();

// The English text of `id` of those lists.
std::string MessageText(std::uint32_t id);

// The ids of every text of the compiler's and the run time's lists.
std::vector<std::uint32_t> ProgramMessageTexts();

// The places among ProgramMessages() of the forms that `shown` is (a name
// may fit more than one); none when it is no message of the program.
std::vector<int> FindMessages(const std::string& shown);

} // namespace reference
