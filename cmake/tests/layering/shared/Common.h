#pragma once
// planted: a header in a folder of two libraries that neither lists
