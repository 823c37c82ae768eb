// The event log takes texts from outside (paths, names) and may lose its disk: neither ends the
// run in an exception, and a lost record is told, never hidden.
#include "engine/log/EventLog.h"
#include "engine/resources/Json.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

TEST(EventLog, TextsThatAreNotUtf8AreWrittenWithAReplacement) {
    auto& log = engine::EventLog::get();
    std::ostringstream out;
    log.openStream(&out);
    log.setClock(0, 0.0);
    log.write("log", engine::Json{{"text", "data folder d\xff"}});
    EXPECT_TRUE(log.close());
    EXPECT_EQ(out.str(), "{\"frame\":0,\"t\":0.0,\"type\":\"log\",\"text\":\"data folder d\xef\xbf\xbd\"}\n");
    EXPECT_EQ(log.failure(), "");
}

TEST(EventLog, AFullDiskIsAFailureAndNothingMoreIsWritten) {
    auto& log = engine::EventLog::get();
    ASSERT_TRUE(log.openFile("/dev/full")) << "opening works; writing does not";
    log.write("scene", engine::Json{{"name", "level1"}});
    EXPECT_EQ(log.failure(), "No space left on device");
    EXPECT_FALSE(log.enabled()) << "a log with a hole in it is closed";
    log.write("scene", engine::Json{{"name", "level2"}});  // and quietly ignored
    EXPECT_FALSE(log.close());

    std::ostringstream out;
    log.openStream(&out);
    EXPECT_EQ(log.failure(), "") << "a new log starts clean";
    log.close();
}

}  // namespace
