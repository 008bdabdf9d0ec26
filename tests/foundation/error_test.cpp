#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "foundation/custom_delegates.h"
#include "foundation/error.h"
#include "support/engine_fixture.h"

namespace {

TEST(ErrorTest, CodesBecomeThreeDigitKeys) {
  struct Case {
    int32_t code;
    const char* content;
  } cases[] = {{7, "ERR_007"}, {112, "ERR_112"}, {1000, "ERR_1000"},
               {0, "ERR_000"}, {-5, "ERR_-005"}, {INT32_MIN, "ERR_-2147483648"}};
  for (const auto& c : cases) {
    Error error(ErrorType::VantrelError, c.code);
    EXPECT_EQ(error.Content, c.content) << c.code;
    EXPECT_EQ(error.Type, ErrorType::VantrelError);
    EXPECT_EQ(error.AdditionalContent, "");
  }
  Error text(ErrorType::OtherError, "socket timeout");
  EXPECT_EQ(text.Type, ErrorType::OtherError);
  EXPECT_EQ(text.Content, "socket timeout");
}

class BackEndFailure : public testing_support::EngineTest {};

TEST_F(BackEndFailure, ReasonCodeUnpaddedAndLogged) {
  struct Case {
    int32_t status, reason;
    const char* content;
  } cases[] = {{403, 40206, "ERR_40206"}, {500, 0, "ERR_0"}, {900, 90001, "ERR_90001"}};
  for (const auto& c : cases) {
    Error error(c.status, c.reason, R"({"status":403})");
    EXPECT_EQ(error.Type, ErrorType::BrainCloud);
    EXPECT_EQ(error.Content, c.content);
  }
  EXPECT_TRUE(LogContains("Failed | 403  40206  {\"status\":403}"));
}

TEST(CustomDelegatesTest, EmptyErrorMeansSuccess) {
  std::optional<Error> seen = Error(ErrorType::VantrelError, 1);
  int result = 0;
  CustomDelegates::IntegerErrorDelegate del = [&](const CustomDelegates::ErrorResult& error,
                                                  int32_t value) {
    seen = error;
    result = value;
  };
  del(std::nullopt, 5);
  EXPECT_FALSE(seen);
  EXPECT_EQ(result, 5);
  del(Error(ErrorType::VantrelError, 146), 0);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->Content, "ERR_146");
}

}  // namespace
